// The object base: placement (pivot, anchor, scale, rotation, a scrolled parent) converts points
// both ways, relations follow a target's resizing, shown() answers for controllers and groups,
// and listeners and dispose() behave when handlers change things under them.
#include "support/UiFixture.h"

#include "uikit/UiGroup.h"
#include "uikit/UiImage.h"
#include "uikit/UiScrollPane.h"
#include "uikit/UiTween.h"

namespace {

using uikit::UiComponent;
using uikit::UiObject;

// Builds small object trees by hand, without a package, changes one thing and reads the result
// back from the objects. Many trees are never attached to the root, as placement, relations,
// groups and clicks work on detached objects too. Where lifetime matters, the tests hold weak
// pointers or count live objects, and they call dispose() apart from dropping the last pointer,
// since a disposed object can still be held and queried. The fixture supplies the root with its
// timers and tweens.
class UiObjectTest : public testsupport::UiFixture {};

// Scaling and turning leave rounding errors, so each axis is compared within a thousandth.
void expectNear(glm::vec2 a, glm::vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

// Unanchored, the position places the top left corner and the pivot is only the centre of scaling
// and turning. Scaled by 2 about the centre, which lies at (30, 30) in the parent, the corner
// moves to (30 - 40, 30 - 20) = (-10, 10), so (90, 60) globally. Anchored, the position places the
// pivot itself, so the local centre (20, 10) lands on (110, 70). Y grows downwards, so a clockwise
// quarter turn takes (40, 0) to (0, 40).
TEST_F(UiObjectTest, LocalPointsMapToGlobalAndBack) {
    const struct {
        const char* what;
        glm::vec2 pivot;
        bool anchor;
        glm::vec2 scale;
        float rotation;
        glm::vec2 local;
        glm::vec2 global; // parent at (100, 50), child at (10, 20), size 40 x 20
    } cases[] = {
        {"plain", {0, 0}, false, {1, 1}, 0, {0, 0}, {110, 70}},
        {"plain corner", {0, 0}, false, {1, 1}, 0, {40, 20}, {150, 90}},
        {"scaled about the centre", {0.5f, 0.5f}, false, {2, 2}, 0, {0, 0}, {90, 60}},
        {"scaled about the corner", {0, 0}, false, {2, 2}, 0, {40, 20}, {190, 110}},
        {"anchored centre", {0.5f, 0.5f}, true, {1, 1}, 0, {20, 10}, {110, 70}},
        {"turned 90 clockwise about the corner", {0, 0}, false, {1, 1}, 90, {40, 0}, {110, 110}},
        {"turned 180 about the centre", {0.5f, 0.5f}, false, {1, 1}, 180, {0, 0}, {150, 90}},
    };
    auto parent = std::make_shared<UiComponent>();
    parent->setPosition(100, 50);
    root().addChild(parent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto child = std::make_shared<UiComponent>();
        child->setSize(40, 20);
        child->setPivot(c.pivot.x, c.pivot.y, c.anchor);
        child->setPosition(10, 20);
        child->setScale(c.scale);
        child->setRotation(c.rotation);
        parent->addChild(child);
        expectNear(child->localToGlobal(c.local), c.global);
        expectNear(child->globalToLocal(c.global), c.local);
        expectNear(child->transformPoint(c.local, parent.get()), c.global - glm::vec2(100, 50));
        child->removeFromParent();
    }
}

TEST_F(UiObjectTest, ScrolledParentsShiftTheirChildren) {
    auto list = std::make_shared<UiComponent>();
    list->setSize(100, 100);
    list->setOverflow(uikit::UiOverflow::Scroll);
    auto item = std::make_shared<UiComponent>();
    item->setSize(100, 300);
    list->addChild(item);
    // The list shows 100 of 300 units, so 120 is within the scrolling range of 200, and the point
    // at 150 appears at 150 - 120 = 30.
    list->scrollPane()->setPosY(120);
    expectNear(item->localToGlobal({0, 150}), {0, 30});
    EXPECT_EQ(item->y(), 0.0f); // the item keeps its own place in the list
}

// No inverse exists when the scale is zero, so the answer is the origin rather than infinities or
// NaN from a division by zero.
TEST_F(UiObjectTest, ScaleZeroCannotBeInverted) {
    auto o = std::make_shared<UiComponent>();
    o->setScale(0, 0);
    expectNear(o->globalToLocal({5, 5}), {0, 0});
}

// Size relations pass on the whole growth, so Width gives 50 + 100 = 150. Right and Bottom move
// the follower by the whole growth, Center and Middle by half of it: x becomes 10 + 50 = 60 and y
// becomes 10 + 20 = 30.
TEST_F(UiObjectTest, RelationsFollowTheTargetsSize) {
    const struct {
        uikit::UiRelation relation;
        glm::vec2 position;
        glm::vec2 size;
    } cases[] = {
        // The target grows by (100, 40); the follower starts at (10, 10), 50 x 50.
        {uikit::UiRelation::Width, {10, 10}, {150, 50}}, {uikit::UiRelation::Height, {10, 10}, {50, 90}},
        {uikit::UiRelation::Size, {10, 10}, {150, 90}},  {uikit::UiRelation::Right, {110, 10}, {50, 50}},
        {uikit::UiRelation::Center, {60, 10}, {50, 50}}, {uikit::UiRelation::Bottom, {10, 50}, {50, 50}},
        {uikit::UiRelation::Middle, {10, 30}, {50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.relation));
        auto target = std::make_shared<UiComponent>();
        target->setSize(200, 200);
        auto follower = std::make_shared<UiComponent>();
        follower->setPosition(10, 10);
        follower->setSize(50, 50);
        target->addChild(follower);
        follower->addRelation(*target, c.relation);
        target->setSize(300, 240);
        EXPECT_EQ(follower->position(), c.position);
        EXPECT_EQ(follower->size(), c.size);
    }
}

TEST_F(UiObjectTest, RelationsEndWithEitherSide) {
    auto target = std::make_shared<UiComponent>();
    auto follower = std::make_shared<UiComponent>();
    follower->addRelation(*target, uikit::UiRelation::Width);
    // The test still holds the disposed follower, so its width can be read afterwards; it must
    // stay at 0 when the target grows.
    follower->dispose();
    target->setSize(100, 100); // no follower left to touch
    EXPECT_EQ(follower->width(), 0.0f);

    auto f2 = std::make_shared<UiComponent>();
    {
        auto t2 = std::make_shared<UiComponent>();
        f2->addRelation(*t2, uikit::UiRelation::Width);
    }
    f2->setSize(5, 5); // the target is gone; nothing breaks
    EXPECT_EQ(f2->width(), 5.0f);
}

TEST_F(UiObjectTest, MakeFullScreenAndCentre) {
    root().setScreenSize({1500, 1334}); // twice as wide as the design: the root is 1500 units wide
    auto o = std::make_shared<UiComponent>();
    o->makeFullScreen();
    EXPECT_EQ(o->size(), glm::vec2(1500, 1334));
    auto inner = std::make_shared<UiComponent>();
    inner->setSize(100, 34);
    o->addChild(inner);
    // Half of what the parent leaves over on each axis: (1500 - 100) / 2 = 700 and (1334 - 34) / 2
    // = 650.
    inner->center();
    EXPECT_EQ(inner->position(), glm::vec2(700, 650));
}

TEST_F(UiObjectTest, ShownFollowsGroupsAndControllerPages) {
    auto parent = std::make_shared<UiComponent>();
    auto group = std::make_shared<uikit::UiGroup>();
    auto outer = std::make_shared<uikit::UiGroup>();
    auto member = std::make_shared<uikit::UiImage>();
    parent->addChild(outer);
    parent->addChild(group);
    parent->addChild(member);
    member->setGroup(group);
    group->setGroup(outer);
    EXPECT_TRUE(member->shown());
    // member is only in group, so hiding outer has to work through two levels. Its own visible
    // flag stays set; only shown() takes the groups into account.
    outer->setVisible(false);
    EXPECT_FALSE(member->shown());
    EXPECT_TRUE(member->visible());
    outer->setVisible(true);
    member->setGearVisible(false);
    EXPECT_FALSE(member->shown());
}

TEST_F(UiObjectTest, EnabledGraysAndAlphaClamps) {
    auto o = std::make_shared<UiComponent>();
    o->setEnabled(false);
    EXPECT_TRUE(o->grayed());
    o->setEnabled(true);
    EXPECT_FALSE(o->grayed());
    o->setAlpha(3.0f);
    EXPECT_EQ(o->alpha(), 1.0f);
    o->setAlpha(-1.0f);
    EXPECT_EQ(o->alpha(), 0.0f);
    o->setSize(-5, 10);
    EXPECT_EQ(o->size(), glm::vec2(0, 10));
}

// The first click runs listener 1, which removes itself and listener 2. Listener 2 must then be
// skipped within that same click, while 3 still runs; the second click reaches only 3, which gives
// 1, 3, 3. The lambda captures both ids by reference because neither is known when it is created.
TEST_F(UiObjectTest, ListenersMayRemoveThemselvesAndOthersWhileRunning) {
    auto o = std::make_shared<UiComponent>();
    std::vector<int> calls;
    uikit::ListenerId second = 0;
    uikit::ListenerId first = o->onClick([&] {
        calls.push_back(1);
        o->removeListener(first);
        o->removeListener(second);
    });
    second = o->onClick([&] { calls.push_back(2); });
    o->onClick([&] { calls.push_back(3); });
    o->performClick();
    o->performClick();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
    o->clearClickListeners();
    EXPECT_FALSE(o->hasClickListeners());
}

// Both kinds of listener run in the order they were added, so an event listener can hold back a
// plain click listener.
TEST_F(UiObjectTest, StoppingAnEventStopsTheListenersAfterIt) {
    auto o = std::make_shared<UiComponent>();
    int after = 0;
    o->onClickEvent([](uikit::UiPointerEvent& e) { e.stopPropagation(); });
    o->onClick([&] { ++after; });
    o->performClick();
    EXPECT_EQ(after, 0);
}

TEST_F(UiObjectTest, DisposeInsideItsOwnClickIsSafeAndFinal) {
    auto parent = std::make_shared<UiComponent>();
    auto o = std::make_shared<UiComponent>();
    parent->addChild(o);
    int later = 0;
    o->onClick([&] { parent->dispose(); });
    o->onClick([&] { ++later; });
    std::weak_ptr<UiObject> weak = o;
    o.reset(); // only the parent holds it now
    // The temporary from lock() keeps the object alive until the end of this statement, so
    // performClick can finish although the parent is disposed within it. After that nothing holds
    // the object.
    weak.lock()->performClick();
    EXPECT_EQ(later, 0); // no listener runs on a disposed object
    EXPECT_TRUE(parent->isDisposed());
    EXPECT_EQ(parent->numChildren(), 0u);
    EXPECT_TRUE(weak.expired());
}

TEST_F(UiObjectTest, DisposeReleasesTimersTweensAndListenersAndLeavesTheParent) {
    auto parent = std::make_shared<UiComponent>();
    auto o = std::make_shared<UiComponent>();
    parent->addChild(o);
    int calls = 0;
    // The last argument ties the timer to o, so that dispose() can find and remove it.
    root().timers().add(
        0.0f, 0, [&] { ++calls; }, o.get());
    uikit::UiTween::to(*o, uikit::UiTween::Property::Alpha, {0, 0}, 1.0f);
    o->onClick([&] { ++calls; });
    o->dispose();
    o->dispose();
    EXPECT_TRUE(o->isDisposed());
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 0u);
    EXPECT_EQ(root().timers().count(), 0u);
    EXPECT_EQ(root().tweens().count(), 0u);
    o->performClick();
    // Gives a timer or tween that had been left behind the chance to run before the calls are
    // counted.
    uiFrames(2);
    EXPECT_EQ(calls, 0);
}

} // namespace

namespace {

// The count of live objects follows every object made and destroyed, children and their parent
// included, and does not count a disposed object that something still holds.
TEST_F(UiObjectTest, TheLiveCountFollowsObjectsMadeAndDestroyed) {
    // Objects that exist already, such as the fixture's own, are counted too, so the test compares
    // with this number instead of zero.
    const size_t before = UiObject::LiveCount();
    auto parent = std::make_shared<UiComponent>();
    parent->addChild(std::make_shared<UiObject>());
    parent->addChild(std::make_shared<uikit::UiImage>());
    EXPECT_EQ(UiObject::LiveCount(), before + 3);
    std::shared_ptr<UiObject> held = parent->children().front();
    parent.reset();
    EXPECT_EQ(UiObject::LiveCount(), before + 1) << "the held child lives on, the rest is gone";
    held.reset();
    EXPECT_EQ(UiObject::LiveCount(), before);
}

} // namespace
