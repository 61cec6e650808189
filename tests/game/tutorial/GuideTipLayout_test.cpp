// Where a tip panel puts its parts for marked areas all over the screen: the panel's own "op"
// exactly over the area, the fingertip in it, and the bubble inside the screen, above the area
// when there is room, else below it and the hand.
#include "game/tutorial/GuideTipLayout.h"

#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

// Checks where GuideTipLayout::Place puts the parts of a tip panel. SetUp adds two full-size
// components to the toolkit's root: one holds the object to be marked, the other is the panel with
// children named "op", "hand" and "tip". The tests move or nest the marked object, call Place with
// the panel and that object, then read positions and sizes back through raw child pointers. Those
// pointers are borrowed, so they must not be used once TearDown has disposed the two components.
class GuideTipLayoutTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        screen = std::make_shared<uikit::UiComponent>();
        screen->setSize(750.0f, 1334.0f);
        root().addChild(screen);
        marked = addBox(*screen, "op", {0, 0}, {10, 10});
        panel = std::make_shared<uikit::UiComponent>();
        panel->setSize(750.0f, 1334.0f);
        root().addChild(panel);
        op = addBox(*panel, "op", {0, 0}, {1, 1});
        hand = addBox(*panel, "hand", {0, 0}, {110, 140});
        bubble = addBox(*panel, "tip", {0, 0}, {540, 140});
    }
    void TearDown() override {
        screen->dispose();
        panel->dispose();
        UiFixture::TearDown();
    }
    // The local shared pointer ends with this call, so it is the parent's hold on the box that
    // keeps the returned pointer valid.
    static uikit::UiObject* addBox(uikit::UiComponent& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        auto box = std::make_shared<uikit::UiGraph>();
        box->setName(name);
        box->setPosition(at);
        box->setSize(size);
        return parent.addChild(box);
    }

    std::shared_ptr<uikit::UiComponent> screen, panel;
    uikit::UiObject* marked = nullptr;
    uikit::UiObject* op = nullptr;
    uikit::UiObject* hand = nullptr;
    uikit::UiObject* bubble = nullptr;
};

TEST_F(GuideTipLayoutTest, TheBubbleAndTheHandStayOnTheScreenWhereverTheAreaIs) {
    struct Case {
        const char* name;
        glm::vec2 at, size;
        bool bubbleAbove; // room above the area
    };
    const Case cases[] = {
        {"start button", {145, 930}, {460, 150}, true},
        {"top left corner", {0, 0}, {140, 150}, false},
        {"top right corner", {600, 20}, {150, 150}, false},
        {"bottom right (skill button)", {552, 1030}, {170, 170}, true},
        {"bottom left, partly off the screen", {-60, 1250}, {200, 200}, true},
        {"the whole battle field", {20, 240}, {710, 770}, true},
        {"the whole screen", {0, 0}, {750, 1334}, false},
    };
    const float edge = GuideTipLayout::MARGIN;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marked->setPosition(c.at);
        marked->setSize(c.size);
        GuideTipLayout::Place(panel.get(), marked);
        // The marked object's parent and the panel both sit unscaled at the root's origin, so the
        // area's local numbers can be compared directly with those of "op".
        EXPECT_EQ(op->position(), c.at);
        EXPECT_EQ(op->size(), c.size);

        const glm::vec2 b = bubble->position();
        EXPECT_GE(b.x, edge);
        EXPECT_GE(b.y, edge);
        EXPECT_LE(b.x + bubble->width(), 750.0f - edge);
        EXPECT_LE(b.y + bubble->height(), 1334.0f - edge);
        const glm::vec2 h = hand->position();
        EXPECT_GE(h.x, edge);
        EXPECT_GE(h.y, edge);
        EXPECT_LE(h.x + hand->width(), 750.0f - edge);
        EXPECT_LE(h.y + hand->height(), 1334.0f - edge);
        if (c.bubbleAbove) {
            EXPECT_LE(b.y + bubble->height(), c.at.y) << "above the area";
        } else if (c.size.y < 1000.0f) {
            // Only the two top corner cases get here. The full-screen area is 1334 high and leaves
            // no room above or below, so for it the bubble only has to stay inside the margins.
            EXPECT_GE(b.y, h.y + hand->height()) << "below the hand";
        }
        // The fingertip lies in the area (where the hand did not have to move to stay on screen).
        const glm::vec2 tip = h + hand->size() * glm::vec2(GuideTipLayout::FINGER_X, GuideTipLayout::FINGER_Y);
        // This leaves out only the area at x = -60; areas that start exactly at x = 0 are still
        // checked.
        if (c.at.x >= 0.0f) {
            EXPECT_GE(tip.x, c.at.x);
            EXPECT_LE(tip.x, c.at.x + c.size.x);
            EXPECT_GE(tip.y, c.at.y);
            EXPECT_LE(tip.y, c.at.y + c.size.y);
        }
    }
}

TEST_F(GuideTipLayoutTest, AnAreaInAnotherParentIsPlacedThroughGlobalCoordinates) {
    auto holder = std::make_shared<uikit::UiComponent>();
    holder->setPosition(100.0f, 200.0f);
    holder->setSize(400.0f, 400.0f);
    holder->setScale(0.5f, 0.5f);
    screen->addChild(holder);
    uikit::UiObject* inner = addBox(*holder, "button", {40, 60}, {200, 100});
    GuideTipLayout::Place(panel.get(), inner);
    // Half scale applies to the offset as well as the size: 100 + 40 * 0.5 = 120 and 200 + 60 *
    // 0.5 = 230, while 200 by 100 shows as 100 by 50.
    EXPECT_EQ(op->position(), glm::vec2(120.0f, 230.0f));
    EXPECT_EQ(op->size(), glm::vec2(100.0f, 50.0f)) << "the size as it shows, scale included";
}

} // namespace
} // namespace Tankorb
