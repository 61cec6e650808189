// Transitions: values at given moments of a key-framed animation, how often and when it ends,
// delays, stopping, replaying, items that only set a value, and a component disposed while its
// transition plays.
#include "support/UiFixture.h"

#include "uikit/UiTransition.h"

namespace {

using uikit::UiTransition;
using uikit::UiTransitionItem;
using uikit::UiTransitionProperty;

class UiTransitionTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        comp = std::make_shared<uikit::UiComponent>();
        child = std::make_shared<uikit::UiComponent>();
        child->setName("win");
        comp->addChild(child);
        t = comp->addTransition(std::make_unique<UiTransition>(*comp, "show"));
        // The window's opening: scale 0 -> 1.2 in 0.2 s, -> 1 in 0.1 s (linear), then shown.
        t->addItem(tween(0.0f, UiTransitionProperty::Scale, 0.2f, {1.2f, 1.2f}, glm::vec2(0.0f)));
        t->addItem(tween(0.2f, UiTransitionProperty::Scale, 0.1f, {1.0f, 1.0f}));
        UiTransitionItem hide;
        hide.target = child;
        hide.time = 0.0f;
        hide.property = UiTransitionProperty::Visible;
        hide.to = {0, 0};
        t->addItem(hide);
        UiTransitionItem show = hide;
        show.time = 0.3f;
        show.to = {1, 0};
        t->addItem(show);
    }
    UiTransitionItem tween(float time, UiTransitionProperty p, float duration, glm::vec2 to,
                           std::optional<glm::vec2> from = std::nullopt) {
        UiTransitionItem i;
        i.target = child;
        i.time = time;
        i.property = p;
        i.tween = true;
        i.duration = duration;
        i.ease = uikit::UiEase::Linear;
        i.hasFrom = from.has_value();
        i.from = from.value_or(glm::vec2(0.0f));
        i.to = to;
        return i;
    }
    // Advances in steps of 0.01 s (exact at each tenth of a second).
    void run(float seconds) {
        const int steps = int(seconds * 100.0f + 0.5f);
        for (int i = 0; i < steps; ++i)
            root().update(0.01f);
    }
    std::shared_ptr<uikit::UiComponent> comp, child;
    UiTransition* t = nullptr;
};

TEST_F(UiTransitionTest, KeyFramesAtTheirMoments) {
    EXPECT_FLOAT_EQ(t->totalDuration(), 0.3f);
    int completes = 0;
    t->play([&] { ++completes; });
    // Time 0 shows at once, before any update.
    EXPECT_EQ(child->scale(), glm::vec2(0.0f));
    EXPECT_FALSE(child->visible());
    const struct {
        float advance;
        float scale;
        bool visible;
        bool playing;
    } steps[] = {{0.1f, 0.6f, false, true},
                 {0.1f, 1.2f, false, true},
                 {0.05f, 1.1f, false, true},
                 {0.05f, 1.0f, true, false},
                 {0.5f, 1.0f, true, false}};
    float at = 0.0f;
    for (const auto& s : steps) {
        run(s.advance);
        at += s.advance;
        SCOPED_TRACE(at);
        EXPECT_NEAR(child->scaleX(), s.scale, 1e-3f);
        EXPECT_EQ(child->visible(), s.visible);
        EXPECT_EQ(t->isPlaying(), s.playing);
    }
    EXPECT_EQ(completes, 1);
}

TEST_F(UiTransitionTest, TimesAndDelay) {
    int completes = 0;
    t->play([&] { ++completes; }, 2, 0.5f);
    run(0.4f);
    EXPECT_EQ(child->scale(), glm::vec2(1.0f)); // not started: untouched
    run(0.2f);                                  // 0.1 s into the first round
    EXPECT_NEAR(child->scaleX(), 0.6f, 1e-3f);
    run(0.3f); // 0.1 s into the second round
    EXPECT_NEAR(child->scaleX(), 0.6f, 1e-3f);
    EXPECT_EQ(completes, 0);
    run(0.2f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(UiTransitionTest, EndlessUntilStopped) {
    int completes = 0;
    t->play([&] { ++completes; }, -1);
    run(3.05f);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_NEAR(child->scaleX(), 0.3f, 1e-3f);
    t->stop(); // to the end state, no callback
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(child->scale(), glm::vec2(1.0f));
    EXPECT_TRUE(child->visible());
    EXPECT_EQ(completes, 0);
}

TEST_F(UiTransitionTest, StopWhereItIsOrWithTheCallback) {
    int completes = 0;
    t->play([&] { ++completes; });
    run(0.1f);
    t->stop(false, true);
    EXPECT_NEAR(child->scaleX(), 0.6f, 1e-3f);
    EXPECT_EQ(completes, 1);
    t->stop(); // not playing: nothing
    EXPECT_NEAR(child->scaleX(), 0.6f, 1e-3f);
}

TEST_F(UiTransitionTest, ReplayRestartsWithTheSameArguments) {
    int completes = 0;
    t->play([&] { ++completes; }, 1, 0.1f);
    run(0.2f);
    t->replay();
    EXPECT_TRUE(t->isPlaying());
    run(0.35f);
    EXPECT_EQ(completes, 0); // the restart began with the same delay
    run(0.1f);
    EXPECT_EQ(completes, 1);
    // A transition replayed from its own end plays again and again.
    t->play([&] {
        ++completes;
        t->replay();
    });
    run(0.95f);
    EXPECT_EQ(completes, 4);
}

TEST_F(UiTransitionTest, TweenFromTheValueFoundAtItsStart) {
    auto* move = comp->addTransition(std::make_unique<UiTransition>(*comp, "move"));
    move->addItem(tween(0.0f, UiTransitionProperty::XY, 0.2f, {100, 0}));
    move->addItem(tween(0.2f, UiTransitionProperty::XY, 0.2f, {100, 100}));
    child->setPosition(50, 0);
    move->play();
    run(0.1f);
    EXPECT_NEAR(child->x(), 75.0f, 1e-3f);
    run(0.2f);
    EXPECT_NEAR(child->y(), 50.0f, 1e-3f);
}

TEST_F(UiTransitionTest, DisposingTheComponentEndsItWithoutTheCallback) {
    int completes = 0;
    t->play([&] { ++completes; });
    run(0.1f);
    comp->dispose();
    run(1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(root().timers().count(), 0u);
    t->play([&] { ++completes; }); // playing on a disposed component does nothing
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(UiTransitionTest, PausedGameStillAnimatesUnlessAskedToFollowTheTimeScale) {
    t->play();
    root().update(0.1f, 0.0f);
    EXPECT_NEAR(child->scaleX(), 0.6f, 1e-3f);
    t->setUseTimeScale(true);
    t->play();
    root().update(0.1f, 0.0f);
    EXPECT_EQ(child->scaleX(), 0.0f);
}

} // namespace
