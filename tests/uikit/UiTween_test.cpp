// Tweens: values along the way follow the easing and the delay, start from where the object is
// unless told otherwise, call onUpdate and onComplete in order, can be killed (with or without
// jumping to the end), die with their object, and run on unscaled time unless asked not to.
#include "support/UiFixture.h"

#include "uikit/UiTween.h"

namespace {

using uikit::UiTween;

class UiTweenTest : public testsupport::UiFixture {
protected:
    std::shared_ptr<uikit::UiComponent> box = std::make_shared<uikit::UiComponent>();
    // Only the tweens are advanced, by exactly the given seconds; scale matters just to tweens
    // that follow the time scale.
    void step(float seconds, float scale = 1.0f) { root().tweens().update(seconds, scale); }
};

TEST_F(UiTweenTest, PropertiesFollowTheEasingFromTheirStartValue) {
    // Linear easing puts the half-way value midway between start and end: x from 20 to 100 gives
    // 60. Alpha and Rotation use only x, so their y stays 0.
    const struct {
        UiTween::Property property;
        glm::vec2 end;
        glm::vec2 atHalf; // linear
    } cases[] = {
        {UiTween::Property::Position, {100, 200}, {60, 120}}, // from (20, 40)
        {UiTween::Property::Size, {300, 100}, {200, 75}},     // from (100, 50)
        {UiTween::Property::Scale, {0, 0}, {0.5f, 0.5f}},     // from (1, 1)
        {UiTween::Property::Alpha, {0, 0}, {0.5f, 0}},        // from 1
        {UiTween::Property::Rotation, {90, 0}, {45, 0}},      // from 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.property));
        // A new box for each case keeps the end values of one from becoming the start values of
        // the next.
        box = std::make_shared<uikit::UiComponent>();
        box->setPosition(20, 40);
        box->setSize(100, 50);
        auto t = UiTween::to(*box, c.property, c.end, 1.0f);
        t->setEase(uikit::UiEase::Linear);
        step(0.5f);
        EXPECT_NEAR(t->value().x, c.atHalf.x, 1e-4f);
        EXPECT_NEAR(t->value().y, c.atHalf.y, 1e-4f);
        step(0.5f);
        EXPECT_TRUE(t->isCompleted());
        // The end is compared exactly, unlike the half-way value: a finished tween must land on
        // its end value, not near it.
        switch (c.property) {
        case UiTween::Property::Position:
            EXPECT_EQ(box->position(), c.end);
            break;
        case UiTween::Property::Size:
            EXPECT_EQ(box->size(), c.end);
            break;
        case UiTween::Property::Scale:
            EXPECT_EQ(box->scale(), c.end);
            break;
        case UiTween::Property::Alpha:
            EXPECT_EQ(box->alpha(), c.end.x);
            break;
        case UiTween::Property::Rotation:
            EXPECT_EQ(box->rotation(), c.end.x);
            break;
        // A bare value has no property on the box to check, and no case uses it.
        case UiTween::Property::Value:
            break;
        }
    }
}

TEST_F(UiTweenTest, DelayDefaultEaseAndExplicitStart) {
    box->setPosition(0, 0);
    auto t = UiTween::to(*box, UiTween::Property::Position, {100, 0}, 1.0f);
    // The explicit start of 50 replaces the box's own 0, but is not applied until the delay is
    // over.
    t->setDelay(0.5f).setFrom({50, 0});
    step(0.4f);
    EXPECT_EQ(box->x(), 0.0f);                           // still waiting: untouched
    step(0.6f);                                          // 0.5 s into the tween
    // quadOut at half time is 1 - 0.5 * 0.5 = 0.75, so x is 87.5.
    EXPECT_NEAR(box->x(), 50.0f + 50.0f * 0.75f, 1e-3f); // quadOut by default
    step(0.5f);
    EXPECT_EQ(box->x(), 100.0f);
}

TEST_F(UiTweenTest, CallbacksRunInOrderAndOnce) {
    std::vector<std::string> calls;
    auto t = UiTween::value(0.0f, 10.0f, 0.3f);
    // Adding 0.5 rounds the values: 3.33, 6.67 and 10 become u3, u7 and u10.
    t->setEase(uikit::UiEase::Linear)
        .onUpdate([&](UiTween& tw) { calls.push_back("u" + std::to_string(int(tw.value().x + 0.5f))); })
        .onComplete([&] { calls.push_back("done"); });
    // The tween ends on the third step; the other two show that nothing is called afterwards.
    for (int i = 0; i < 5; ++i)
        step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"u3", "u7", "u10", "done"}));
    EXPECT_EQ(root().tweens().count(), 0u);
}

TEST_F(UiTweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    int completes = 0;
    box->setPosition(0, 0);
    auto t = UiTween::to(*box, UiTween::Property::Position, {100, 0}, 1.0f);
    t->setEase(uikit::UiEase::Linear).onComplete([&] { ++completes; });
    step(0.25f);
    t->kill();
    // Long enough to finish the tween had it still been running; x stays at a quarter of 100.
    step(1.0f);
    EXPECT_EQ(box->x(), 25.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t->isPlaying());

    auto u = UiTween::to(*box, UiTween::Property::Position, {200, 0}, 1.0f);
    u->onComplete([&] { ++completes; });
    // No step has run yet, so the jump to 200 and the callback both come from the true argument.
    // The tween killed earlier doesn't call back again, which leaves the count at 1.
    UiTween::killTweens(*box, true);
    EXPECT_EQ(box->x(), 200.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(UiTween::isTweening(*box));
}

TEST_F(UiTweenTest, ATweenOfADisposedOrDestroyedObjectIsKilled) {
    int completes = 0;
    auto t = UiTween::to(*box, UiTween::Property::Alpha, {0, 0}, 1.0f);
    t->onComplete([&] { ++completes; });
    auto other = std::make_shared<uikit::UiComponent>();
    auto v = UiTween::value(0.0f, 1.0f, 1.0f);
    // A bare value has no object of its own; setTarget() ties its life to other.
    v->setTarget(*other).onComplete([&] { ++completes; });
    EXPECT_EQ(root().tweens().count(), 2u);
    // Both endings are covered: box is disposed while still referenced, other is destroyed without
    // dispose().
    box->dispose();
    EXPECT_FALSE(t->isPlaying());
    other.reset();
    // Twice the duration, so a surviving tween would have completed and been counted.
    step(2.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(root().tweens().count(), 0u);
}

TEST_F(UiTweenTest, UnscaledByDefaultScaledWhenAsked) {
    auto plain = UiTween::value(0.0f, 1.0f, 1.0f);
    auto scaled = UiTween::value(0.0f, 1.0f, 1.0f);
    scaled->setUseTimeScale(true).setEase(uikit::UiEase::Linear);
    step(0.5f, 0.0f); // the game is paused
    // plain keeps the default easing, so only its movement is checked, not an exact value.
    EXPECT_GT(plain->value().x, 0.0f);
    EXPECT_EQ(scaled->value().x, 0.0f);
    step(0.5f, 0.5f);
    EXPECT_TRUE(plain->isCompleted());
    // Half a second at scale 0.5 is 0.25 s of the one-second tween.
    EXPECT_NEAR(scaled->value().x, 0.25f, 1e-5f);
}

TEST_F(UiTweenTest, RepeatAndYoyo) {
    auto t = UiTween::value(0.0f, 10.0f, 1.0f);
    // The 2 counts rounds in total: 0 to 10, then back to 0.
    t->setEase(uikit::UiEase::Linear).setRepeat(2, true);
    step(0.5f);
    EXPECT_NEAR(t->value().x, 5.0f, 1e-4f);
    step(0.75f); // 0.25 s into the way back
    // 1.25 s have passed, so the way back has covered 2.5 of 10.
    EXPECT_NEAR(t->value().x, 7.5f, 1e-4f);
    step(1.0f);
    EXPECT_TRUE(t->isCompleted());
    EXPECT_EQ(t->value().x, 0.0f); // an even number of yoyo rounds ends at the start
}

TEST_F(UiTweenTest, DelayedCallAndTweensMadeInCallbacks) {
    std::vector<int> order;
    UiTween::delayedCall(0.2f, [&] {
        order.push_back(1);
        UiTween::delayedCall(0.0f, [&] { order.push_back(2); });
    });
    step(0.1f);
    EXPECT_TRUE(order.empty());
    step(0.1f);
    EXPECT_EQ(order, std::vector<int>{1}); // the new one starts with the next update
    // Even a step of zero seconds is an update, enough for a call with no delay.
    step(0.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

} // namespace
