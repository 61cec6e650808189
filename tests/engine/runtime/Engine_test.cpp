// The frame loop: phase order across behaviours and tasks, the fixed-step accumulator and its
// cap, time scale 0, Time's values, the physics hook, the renderer, run(), the current engine,
// and the headless pacing rule while requests are in flight.
#include "support/EngineFixture.h"
#include "support/RecordingBehaviour.h"

#include "engine/core/PhysicsHook.h"
#include "engine/core/Time.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

#include "engine/core/StaticState.h"

#include <chrono>
#include <csignal>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testsupport::RecordingBehaviour;

namespace {

// The journal is one list that behaviours, tasks and the physics hook can all append to, so a test
// can check the order across them and not just within one of them. Writers get a raw pointer to
// it.
class EngineTest : public testsupport::EngineFixture {
protected:
    std::vector<std::string> journal;
};

// Records the fixed steps the loop hands to the physics world.
class StepJournal final : public engine::PhysicsHook {
public:
    explicit StepJournal(std::vector<std::string>* journal) : journal_(journal) {}
    // Counts and journals the step and keeps its length, so a test can check how many steps ran,
    // where they fell among the other phases and how long the last one was.
    void step(double dt) override {
        ++steps;
        journal_->push_back("physics:step");
        lastDt = dt;
    }
    void dispatchContacts(engine::Scene&) override { journal_->push_back("physics:contacts"); }
    int steps = 0;
    double lastDt = 0.0;

private:
    // Not owned. The engine owns this hook through a unique_ptr, so the list has to last as long
    // as steps can still run.
    std::vector<std::string>* journal_;
};

// An endless task with two stops per frame, so its lines show where the loop resumes each kind of
// wait. The pointer is copied into the coroutine's own frame, but the list behind it must outlive
// the task.
engine::Task phases(std::vector<std::string>* out) {
    for (;;) {
        co_await engine::nextFrame();
        out->push_back("task:frame");
        co_await engine::endOfFrame();
        out->push_back("task:endOfFrame");
    }
}

TEST_F(EngineTest, OneFrameFollowsTheWrittenOrder) {
    auto& r = scene().createObject("B").addBehaviour<RecordingBehaviour>(&journal);
    engine().setPhysicsHook(std::make_unique<StepJournal>(&journal));
    r.startTask(phases(&journal));
    // A warm-up frame: it leaves 1/60 s in the accumulator, too little for a 0.02 s step, and gets
    // the first start out of the way. The journal is then cleared so that the next frame is seen
    // alone.
    runFrames(1);
    journal.clear();
    // Queued between frames, so it has to come out first in the next one, ahead of the fixed step.
    engine().sendMessage("B", "Ping", "1");
    runFrames(1); // 2/60 s accumulated: one fixed step
    EXPECT_THAT(journal, ElementsAre("B:message:Ping:1", "B:fixedUpdate", "physics:step", "physics:contacts",
                                     "B:update", "task:frame", "B:lateUpdate", "task:endOfFrame"));
}

TEST_F(EngineTest, FixedStepsComeFromAnAccumulatorOfScaledTime) {
    auto& r = scene().createObject("B").addBehaviour<RecordingBehaviour>(&journal);
    auto physics = std::make_unique<StepJournal>(&journal);
    // Taken before the unique_ptr is moved. The move hands over ownership but leaves the object
    // where it is, so the reference stays good while the engine holds the hook.
    StepJournal& steps = *physics;
    engine().setPhysicsHook(std::move(physics));

    struct Case {
        double timeScale;
        int frames;
        int expectedSteps;
    };
    // 60 frames of 1/60 s are one second: 50 steps of 0.02 s at scale 1.
    const Case cases[] = {{1.0, 60, 50}, {0.5, 60, 25}, {0.0, 60, 0}, {2.0, 30, 50}};
    // The cases share one engine, so the counters keep growing and each case compares against its
    // own starting values. Scaled time decides the count: 60 frames at 0.5 give 0.5 s and 25
    // steps, while 30 frames at 2.0 give 1 s and 50. Each case adds a whole number of steps, so it
    // leaves no part step for the next.
    for (const Case& c : cases) {
        engine().time().setTimeScale(c.timeScale);
        int before = steps.steps;
        int fixedBefore = r.count("fixedUpdate");
        runFrames(c.frames);
        EXPECT_EQ(steps.steps - before, c.expectedSteps) << "time scale " << c.timeScale;
        EXPECT_EQ(r.count("fixedUpdate") - fixedBefore, c.expectedSteps) << "time scale " << c.timeScale;
    }
    // The last case ran at scale 2, so this also shows that scaling changes the number of steps
    // and not their length.
    EXPECT_DOUBLE_EQ(steps.lastDt, 0.02);
}

TEST_F(EngineTest, TimeScaleZeroFreezesGameTimeButNotUnscaledTime) {
    runFrames(60);
    engine::Time& t = engine().time();
    EXPECT_NEAR(t.time(), 1.0, 1e-9);
    EXPECT_NEAR(t.deltaTime(), 1.0 / 60, 1e-12);
    t.setTimeScale(0.0);
    // Another 60 frames at scale 0: game time stays at 1.0 while the unscaled clock goes on to
    // 120/60 = 2.0. The frame count rises as usual.
    runFrames(60);
    EXPECT_NEAR(t.time(), 1.0, 1e-9);
    EXPECT_EQ(t.deltaTime(), 0.0);
    EXPECT_NEAR(t.unscaledTime(), 2.0, 1e-9);
    EXPECT_NEAR(t.realtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_NEAR(t.unscaledDeltaTime(), 1.0 / 60, 1e-12);
    EXPECT_EQ(t.frameCount(), 120u);
    EXPECT_EQ(t.fixedDeltaTime(), 0.02);
    // A negative scale is clamped to 0 rather than stored, so game time can't be made to run
    // backwards.
    t.setTimeScale(-3.0);
    EXPECT_EQ(t.timeScale(), 0.0);
}

TEST_F(EngineTest, InsideAFixedStepDeltaTimeIsTheStep) {
    // Reads the clock through the current engine from inside the hook, because deltaTime() has a
    // different value there than it has in update.
    struct Probe : engine::Behaviour {
        std::vector<double> fixedDeltas, fixedTimes;
        void fixedUpdate() override {
            const auto& t = engine::Engine::get().time();
            fixedDeltas.push_back(t.deltaTime());
            fixedTimes.push_back(t.time());
        }
    };
    auto& p = scene().createObject("p").addBehaviour<Probe>();
    // Six frames make 0.1 s, which holds five steps of 0.02 s. The last one falls at 5 * 0.02 =
    // 0.1.
    runFrames(6);
    ASSERT_EQ(p.fixedDeltas.size(), 5u);
    for (double d : p.fixedDeltas)
        EXPECT_DOUBLE_EQ(d, 0.02);
    EXPECT_NEAR(p.fixedTimes.back(), 0.1, 1e-9);
}

TEST_F(EngineTest, TheStepCapDropsTimeInsteadOfCatchingUp) {
    engine::EngineConfig config;
    config.headlessFrameSeconds = 0.3; // a long frame: 15 steps due
    config.maxFixedStepsPerFrame = 4;
    // An engine of its own, because the frame length and the cap come from the config it is built
    // with.
    engine::Engine slow(config);
    std::vector<std::string> j;
    slow.setPhysicsHook(std::make_unique<StepJournal>(&j));
    // The cast is valid because the hook installed on the line before is a StepJournal. The engine
    // owns it by now, so it is reached through the engine.
    auto& steps = static_cast<StepJournal&>(*slow.physicsHook());
    slow.runFrame();
    EXPECT_EQ(steps.steps, 4);
    slow.runFrame();
    EXPECT_EQ(steps.steps, 8) << "the dropped time is not owed to the next frame";
}

TEST_F(EngineTest, RunStopsAtTheUnscaledLimitOrOnQuit) {
    // With game time frozen, the run can end only if its limit is measured in unscaled time: 0.5 s
    // at 60 frames a second is 30 frames.
    engine().time().setTimeScale(0.0);
    engine().run(0.5);
    EXPECT_EQ(engine().time().frameCount(), 30u);

    struct Quitter : engine::Behaviour {
        void update() override {
            // The frame count already includes the frame being run. The first run left it at 30,
            // so quit() comes in the tenth frame of the second run, and that frame is still
            // completed and counted.
            if (engine::Engine::get().time().frameCount() == 40)
                engine::Engine::get().quit();
        }
    };
    scene().createObject("q").addBehaviour<Quitter>();
    engine().run();
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().time().frameCount(), 40u);
}

// A real signal, delivered to a handler that does what the program's does: the frame in which it
// arrives is finished, and no later frame runs.
TEST_F(EngineTest, AStopSignalEndsTheRunAfterTheFrameItCameIn) {
    struct sigaction action {};
    // A lambda without captures converts to the plain function pointer that sa_handler needs,
    // which is why it can reach the engine only through a static function.
    action.sa_handler = [](int signal) { engine::Engine::signalStop(signal); };
    struct sigaction previous {};
    // The previous handler is saved here and put back right after the run, so later tests don't
    // inherit this one.
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    struct Raiser : engine::Behaviour {
        void update() override {
            if (engine::Engine::get().time().frameCount() == 25)
                std::raise(SIGUSR1);
        }
    };
    scene().createObject("r").addBehaviour<Raiser>();
    EXPECT_EQ(engine::Engine::stopSignal(), 0);
    engine().run(10.0);
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(engine().time().frameCount(), 25u);
    EXPECT_EQ(engine::Engine::stopSignal(), SIGUSR1);
    EXPECT_FALSE(engine().quitRequested()) << "a signal is told apart from quit()";
    engine().run(10.0);
    EXPECT_EQ(engine().time().frameCount(), 25u) << "the stop holds for later runs";

    // The stop is static and not part of one engine, so it would also hold back the runs of later
    // tests. Resetting the static state clears it.
    engine::StaticState::resetAll();
    EXPECT_EQ(engine::Engine::stopSignal(), 0);
    // The limit is given as a point on the unscaled clock: 25 frames stand at about 0.417 s, so
    // this one lies at about 0.517 s.
    engine().run(engine().time().unscaledTime() + 0.1);
    EXPECT_GT(engine().time().frameCount(), 25u);
}

TEST_F(EngineTest, EveryFrameIsRendered) {
    // The cast gives null for any other renderer, and the assertion then ends the test before the
    // pointer is used.
    auto* null = dynamic_cast<engine::NullRenderer*>(&engine().renderer());
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->name(), "null");
    runFrames(7);
    EXPECT_EQ(null->framesRendered(), 7u);
}

TEST_F(EngineTest, TheNewestLiveEngineIsCurrent) {
    engine::Engine* first = &engine();
    EXPECT_EQ(&engine::Engine::get(), first);
    {
        // The inner block bounds this engine's life: building it makes it current, and its
        // destructor at the closing brace hands the place back to the first.
        engine::Engine second(engine::EngineConfig{});
        EXPECT_EQ(&engine::Engine::get(), &second);
    }
    EXPECT_EQ(&engine::Engine::get(), first);
    EXPECT_TRUE(engine::Engine::exists());
}

TEST_F(EngineTest, HeadlessTimeDoesNotRunAheadOfWallTimeWhileRequestsAreInFlight) {
    using Clock = std::chrono::steady_clock;
    size_t pending = 0;
    // The probe captures the variable by reference, so changing pending below changes what the
    // engine sees without installing a new probe.
    engine().setPendingProbe([&] { return pending; });

    auto t0 = Clock::now();
    runSeconds(1.0);
    double idle = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_LT(idle, 0.5) << "without requests the virtual clock runs as fast as it can";

    pending = 1;
    double virtualStart = engine().time().unscaledTime();
    t0 = Clock::now();
    runSeconds(0.3);
    double paced = std::chrono::duration<double>(Clock::now() - t0).count();
    double advanced = engine().time().unscaledTime() - virtualStart;
    // Checked from one side only: a busy machine can make the wall time longer, never shorter than
    // the pacing allows. The 0.02 s leaves room for the last frame.
    EXPECT_GE(paced, advanced - 0.02) << "virtual " << advanced << " s took " << paced << " s of wall time";

    // Back to no requests, to show that pacing ends with them and doesn't stay on once it has
    // begun.
    pending = 0;
    t0 = Clock::now();
    runSeconds(1.0);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 0.5);
}

TEST_F(EngineTest, AReplyDueInWallTimeArrivesBeforeALongGameTimeWait) {
    // A fake request that completes 30 ms of wall time after it starts, against a task that
    // retries after 6 s of game time: with pacing the reply wins, as on a device.
    using Clock = std::chrono::steady_clock;
    auto due = Clock::now() + std::chrono::milliseconds(30);
    bool answered = false;
    // The fake reply has no thread of its own: it becomes answered when the engine polls the probe
    // after the due time. The return type is written out because both branches of the conditional
    // are int.
    engine().setPendingProbe([&]() -> size_t {
        if (!answered && Clock::now() >= due)
            answered = true;
        return answered ? 0 : 1;
    });
    double answeredAt = -1.0;
    struct Watch : engine::Behaviour {
        bool* answered;
        double* at;
        // Notes the game time of the first update that sees the reply. A negative value means not
        // seen yet, so later updates leave the first reading alone.
        void update() override {
            if (*answered && *at < 0)
                *at = engine::Engine::get().time().time();
        }
    };
    auto& w = scene().createObject("w").addBehaviour<Watch>();
    w.answered = &answered;
    w.at = &answeredAt;
    runSeconds(6.0);
    ASSERT_GE(answeredAt, 0.0);
    // With pacing, about 0.03 s of game time should pass before the reply. Without it, the six
    // virtual seconds could be over before 30 ms of wall time had gone by.
    EXPECT_LT(answeredAt, 0.5);
}

} // namespace
