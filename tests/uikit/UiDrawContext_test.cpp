// The draw walk's geometry: a local box comes out in screen pixels (origin bottom left) with the
// content scale, rotation (counter-clockwise on screen for a clockwise UI turn) and inherited
// opacity applied.
#include "support/UiFixture.h"

#include "uikit/UiDrawContext.h"
#include "uikit/UiGroup.h"

namespace {

// Builds a draw list and a context over the root's UI-to-screen matrix in each test, then checks
// what comes out of it. Two tests go down through forChild, which folds one object's placement,
// opacity and grayed state into a new context. The objects are never added to the root, because
// forChild takes them directly.
class UiDrawContextTest : public testsupport::UiFixture {};

TEST_F(UiDrawContextTest, BoxesComeOutInScreenPixels) {
    const struct {
        const char* what;
        glm::ivec2 screen;
        glm::vec2 pivot;
        float rotation;
        glm::vec2 scale;
        // Plain case: the bottom edge is 200 + 20 = 220 from the top, so y is 1334 - 220 = 1114.
        // Doubled about its centre (125, 210), the box starts at x 75 and ends at 230, which gives
        // 1104.
        glm::vec2 position; // of the box's lower-left corner on screen
        glm::vec2 size;
        // The turn is reported apart from the corner, so the 30 degree case keeps the unturned
        // (100, 1114).
        float screenRotation;
    } cases[] = {
        // The object is at (100, 200), 50 x 20, in a root of 750 x 1334.
        {"plain", {750, 1334}, {0, 0}, 0, {1, 1}, {100, 1114}, {50, 20}, 0},
        {"half-size screen", {375, 667}, {0, 0}, 0, {1, 1}, {50, 557}, {25, 10}, 0},
        {"scaled about the centre", {750, 1334}, {0.5f, 0.5f}, 0, {2, 2}, {75, 1104}, {100, 40}, 0},
        {"turned clockwise", {750, 1334}, {0.5f, 0.5f}, 30, {1, 1}, {100, 1114}, {50, 20}, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before uiToScreenMatrix() is read below, or the case would run at the previous
        // case's scale.
        root().setScreenSize(c.screen);
        auto o = std::make_shared<uikit::UiComponent>();
        o->setPosition(100, 200);
        o->setSize(50, 20);
        o->setPivot(c.pivot.x, c.pivot.y);
        o->setRotation(c.rotation);
        o->setScale(c.scale);
        engine::UiDrawList list;
        uikit::UiDrawContext ctx(list, root().uiToScreenMatrix());
        uikit::UiDrawContext oc = ctx.forChild(*o);
        const auto& cmd = oc.box(engine::UiDrawKind::Rect, {0, 0}, o->size(), {1, 0, 0, 0.5f});
        EXPECT_NEAR(cmd.position.x, c.position.x, 1e-3f);
        EXPECT_NEAR(cmd.position.y, c.position.y, 1e-3f);
        EXPECT_NEAR(cmd.size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(cmd.size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(cmd.rotation, c.screenRotation, 1e-3f);
        EXPECT_EQ(cmd.color, glm::vec4(1, 0, 0, 0.5f));
    }
}

TEST_F(UiDrawContextTest, OpacityAndGrayedAreInherited) {
    auto parent = std::make_shared<uikit::UiComponent>();
    auto group = std::make_shared<uikit::UiGroup>();
    auto child = std::make_shared<uikit::UiComponent>();
    parent->addChild(group);
    parent->addChild(child);
    // The group is the child's sibling, not its ancestor, so its alpha reaches the child only
    // through this link.
    child->setGroup(group);
    parent->setAlpha(0.5f);
    group->setAlpha(0.5f);
    child->setAlpha(0.8f);
    parent->setGrayed(true);
    engine::UiDrawList list;
    uikit::UiDrawContext ctx(list, root().uiToScreenMatrix());
    uikit::UiDrawContext cc = ctx.forChild(*parent).forChild(*child);
    // 0.5 (parent) * 0.5 (group) * 0.8 (child) = 0.2.
    EXPECT_NEAR(cc.alpha(), 0.2f, 1e-6f);
    EXPECT_TRUE(cc.grayed());
    EXPECT_TRUE(cc.box(engine::UiDrawKind::Rect, {0, 0}, {1, 1}).grayed);
}

TEST_F(UiDrawContextTest, ClipTests) {
    engine::UiDrawList list;
    uikit::UiDrawContext ctx(list, root().uiToScreenMatrix());
    EXPECT_FALSE(ctx.outsideClip({5000, 5000}, {1, 1})); // no clip: nothing is outside
    ctx.pushClip({0, 0}, {100, 100});
    EXPECT_FALSE(ctx.outsideClip({90, 90}, {20, 20}));
    // The box starts at x 100, exactly where the clip ends, so merely touching the edge counts as
    // outside.
    EXPECT_TRUE(ctx.outsideClip({100, 0}, {20, 20}));
    EXPECT_TRUE(ctx.outsideClip({0, -30}, {20, 20}));
    list.popClip();
}

} // namespace
