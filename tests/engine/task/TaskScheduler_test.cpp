// Tasks: each awaitable resumes in the documented phase and frame; tasks end with their owner
// (destruction, deactivation) but not with disabling; nested tasks; outcomes and errors.
#include "support/EngineFixture.h"
#include "support/RecordingBehaviour.h"

#include "engine/core/Time.h"
#include "engine/task/Task.h"

#include <gmock/gmock.h>
#include <stdexcept>

using engine::Task;
using testing::ElementsAre;
using testsupport::RecordingBehaviour;

namespace {

// Puts hooks and coroutines on one timeline: the behaviour "Owner" writes its frame hooks into the
// same journal that the coroutines are given, so the order of entries shows in which phase a task
// resumed.
class TaskTest : public testsupport::EngineFixture {
protected:
    std::vector<std::string> journal;
    RecordingBehaviour* owner = nullptr;

    // The base fixture is set up before scene() is first used. recordFrameHooks has to be on here,
    // or the journal would lack the "Owner:update" and "Owner:lateUpdate" entries that the phase
    // tests look for.
    void SetUp() override {
        EngineFixture::SetUp();
        owner = &scene().createObject("Owner").addBehaviour<RecordingBehaviour>(&journal);
        owner->recordFrameHooks = true;
    }
    unsigned long long frame() { return engine().time().frameCount(); }
};

// A coroutine that notes "<tag>@<frame>" each time it gets going.
Task noteFrames(std::vector<std::string>* out, const engine::Time* time, int waitKind) {
    // The lambda captures by reference, which stays valid across a wait because the parameters are
    // kept in the coroutine frame. The journal and the time they point at belong to the caller and
    // must outlive the task.
    auto note = [&](const char* tag) {
        out->push_back(std::string(tag) + "@" + std::to_string(time->frameCount()));
    };
    note("begin");
    // Any other waitKind matches no case, so nothing is awaited and both notes would fall in the
    // same frame.
    switch (waitKind) {
    case 0:
        co_await engine::nextFrame();
        break;
    case 1:
        co_await engine::endOfFrame();
        break;
    }
    note("after");
}

TEST_F(TaskTest, NextFrameResumesInTheTaskPhaseOfTheFollowingFrame) {
    engine::TaskHandle h;
    // Starting the task from inside the update hook fixes the phase in which "begin" is noted. The
    // frame test keeps it to one start, since the hook is called again in the later frames.
    owner->onHook = [&](RecordingBehaviour&, std::string_view hook) {
        if (hook == "update" && frame() == 1)
            h = owner->startTask(noteFrames(&journal, &engine().time(), 0));
    };
    runFrames(3);
    // IsSupersetOf ignores order, so the position of the entries is checked separately below.
    EXPECT_TRUE(h.isFinished());
    // begin runs inside update of frame 1; after comes between update and lateUpdate of frame 2.
    EXPECT_THAT(journal, testing::IsSupersetOf({"begin@1", "after@2"}));
    auto pos = [&](const std::string& s) {
        return std::find(journal.begin(), journal.end(), s) - journal.begin();
    };
    // Despite its name this holds everything after "begin@1", including the rest of frame 1. The
    // search for "after@2" then finds the place in frame 2.
    std::vector<std::string> frame2(journal.begin() + pos("begin@1") + 1, journal.end());
    auto after = std::find(frame2.begin(), frame2.end(), "after@2");
    ASSERT_NE(after, frame2.end());
    // The direct neighbours pin down the phase: the resumption must lie between the two hooks with
    // nothing else noted in between. Three frames are run, so an entry after it is there to read.
    EXPECT_EQ(*(after - 1), "Owner:update");
    EXPECT_EQ(*(after + 1), "Owner:lateUpdate");
}

TEST_F(TaskTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    engine::TaskHandle h;
    owner->onHook = [&](RecordingBehaviour&, std::string_view hook) {
        if (hook == "update" && frame() == 1)
            h = owner->startTask(noteFrames(&journal, &engine().time(), 1));
    };
    // One frame is enough here, because the wait ends within the frame in which it began.
    runFrames(1);
    EXPECT_TRUE(h.isFinished());
    ASSERT_GE(journal.size(), 2u);
    // The resumption must be the very last entry, straight after lateUpdate; the size check above
    // keeps the index from going below zero.
    EXPECT_EQ(journal[journal.size() - 2], "Owner:lateUpdate");
    EXPECT_EQ(journal.back(), "after@1");
}

Task waitScaled(double s, bool* done) {
    co_await engine::seconds(s);
    *done = true;
}
Task waitReal(double s, bool* done) {
    co_await engine::realSeconds(s);
    *done = true;
}

TEST_F(TaskTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    bool scaled = false, real = false;
    owner->startTask(waitScaled(1.0, &scaled));
    owner->startTask(waitReal(1.0, &real));
    // The scale drops to 0 before any frame has run, so the scaled wait gains nothing during the 2
    // seconds that follow, while the real wait of 1 second ends.
    engine().time().setTimeScale(0.0);
    runSeconds(2.0);
    EXPECT_FALSE(scaled) << "time scale 0 holds scaled waits";
    EXPECT_TRUE(real);
    engine().time().setTimeScale(2.0);
    // At scale 2, 0.45 s of running gives about 0.9 scaled seconds, just short of the 1.0 awaited.
    // The next 0.1 s brings the sum to about 1.1 and ends the wait.
    runSeconds(0.45);
    EXPECT_FALSE(scaled);
    runSeconds(0.1);
    EXPECT_TRUE(scaled);
}

TEST_F(TaskTest, SecondsWaitEndsInTheFirstFrameThatReachesTheDeadline) {
    bool done = false;
    owner->startTask(waitScaled(1.0, &done));
    // 59 frames make 59/60 s, about 0.983 s, so the deadline is still one frame away.
    runFrames(59);
    EXPECT_FALSE(done);
    runFrames(1); // 60 frames of 1/60 s
    EXPECT_TRUE(done);
}

// The predicate is taken by value so that the coroutine owns it; a reference to the caller's
// temporary would dangle after the first suspension.
Task waitFor(std::function<bool()> pred, int* resumedAt, const engine::Time* time) {
    co_await engine::waitUntil(std::move(pred));
    *resumedAt = static_cast<int>(time->frameCount());
}

TEST_F(TaskTest, WaitUntilChecksEveryLaterFrame) {
    int flag = 0, resumedAt = -1, calls = 0;
    owner->startTask(waitFor(
        [&] {
            ++calls;
            return flag == 1;
        },
        &resumedAt, &engine().time()));
    EXPECT_EQ(calls, 0) << "a condition is first checked in a later frame, even when already true";
    runFrames(3);
    EXPECT_EQ(resumedAt, -1);
    // The condition is evaluated once in each frame, so three frames give exactly three calls.
    EXPECT_EQ(calls, 3);
    flag = 1;
    runFrames(1);
    // Three frames have passed, so a flag set between frames is first seen in frame 4.
    EXPECT_EQ(resumedAt, 4);
}

// Ticks once as soon as it starts and once more in each frame it is resumed, so the count is 1
// plus the frames lived through. It has no end of its own and can only be aborted.
Task forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::nextFrame();
    }
}

// Runs one endless task per way of ending its owner. Each case gets a new parent and child, so
// what one case destroys or deactivates cannot affect the next.
TEST_F(TaskTest, TasksEndWithTheirOwner) {
    struct Case {
        const char* what;
        std::function<void(RecordingBehaviour&)> act;
        bool aborted;
    };
    const Case cases[] = {
        {"object destroyed", [&](RecordingBehaviour& b) { scene().destroy(b.gameObject()); }, true},
        {"behaviour destroyed", [&](RecordingBehaviour& b) { scene().destroy(b); }, true},
        {"object deactivated", [&](RecordingBehaviour& b) { b.gameObject().setActive(false); }, true},
        {"parent deactivated", [&](RecordingBehaviour& b) { b.gameObject().parent()->setActive(false); },
         true},
        {"behaviour disabled", [&](RecordingBehaviour& b) { b.setEnabled(false); }, false},
        {"stopAllTasks", [&](RecordingBehaviour& b) { b.stopAllTasks(); }, true},
    };
    for (const Case& c : cases) {
        auto& parent = scene().createObject("parent");
        auto& b = scene().createObject("b", &parent).addBehaviour<RecordingBehaviour>(&journal);
        int ticks = 0;
        engine::TaskHandle h = b.startTask(forever(&ticks));
        runFrames(2);
        // One tick at the start and one in each of two frames make 3.
        EXPECT_EQ(ticks, 3) << c.what;
        c.act(b);
        runFrames(2);
        EXPECT_EQ(h.isAborted(), c.aborted) << c.what;
        // An aborted task stays at 3 ticks. Disabling the behaviour does not stop it, so two more
        // frames bring it to 5.
        EXPECT_EQ(ticks, c.aborted ? 3 : 5) << c.what;
        // Destroying the parent takes the child with it, which finally ends the task of the merely
        // disabled behaviour too.
        scene().destroy(parent);
        runFrames(1);
        EXPECT_TRUE(h.isAborted()) << c.what << ": ends at last with its object";
    }
}

TEST_F(TaskTest, AnInactiveOwnerCannotStartATask) {
    owner->gameObject().setActive(false);
    int ticks = 0;
    // A handle is still returned, already aborted, and the coroutine body never runs: even the
    // tick before its first wait is missing.
    engine::TaskHandle h = owner->startTask(forever(&ticks));
    EXPECT_TRUE(h.isAborted());
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(logged("Task of \"Owner\" not started"));
}

Task child(std::vector<std::string>* out) {
    out->push_back("child:begin");
    co_await engine::nextFrame();
    out->push_back("child:end");
}
Task parentTask(std::vector<std::string>* out) {
    out->push_back("parent:begin");
    co_await child(out);
    out->push_back("parent:after child");
    co_await child(out);
    out->push_back("parent:end");
}

TEST_F(TaskTest, AwaitingATaskRunsItInside) {
    std::vector<std::string> out;
    auto h = scene().startTask(parentTask(&out));
    // No frame has run yet: starting the task carries it straight through the parent and into the
    // child, up to the child's first wait.
    EXPECT_THAT(out, ElementsAre("parent:begin", "child:begin"));
    runFrames(1);
    // A single resumption finishes the first child, continues the parent and starts the second
    // child, so passing from one to the next costs no extra frame.
    EXPECT_THAT(out,
                ElementsAre("parent:begin", "child:begin", "child:end", "parent:after child", "child:begin"));
    EXPECT_TRUE(h.isRunning());
    runFrames(1);
    EXPECT_EQ(out.back(), "parent:end");
    EXPECT_TRUE(h.isFinished());
}

Task throwsLater(bool* cleaned) {
    struct Cleanup {
        bool* flag;
        // The flag is set by a destructor, so it shows that the coroutine's locals were destroyed
        // when the exception left its body.
        ~Cleanup() { *flag = true; }
    } cleanup{cleaned};
    co_await engine::nextFrame();
    throw std::runtime_error("bad reply");
}
Task awaitsThrower(bool* cleaned, bool* caught) {
    try {
        // The child's exception comes out of the co_await in the parent. As it is caught there,
        // the parent ends as finished and not as aborted.
        co_await throwsLater(cleaned);
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

TEST_F(TaskTest, AnExceptionAbortsTheTaskWithItsErrorAndReachesAnAwaitingParent) {
    bool cleaned = false;
    auto h = owner->startTask(throwsLater(&cleaned));
    runFrames(1);
    EXPECT_TRUE(h.isAborted());
    EXPECT_EQ(h.error(), "bad reply");
    EXPECT_TRUE(cleaned) << "the frame is destroyed";
    EXPECT_TRUE(logged("Exception in task of \"Owner\": bad reply"));

    bool cleaned2 = false, caught = false;
    auto h2 = owner->startTask(awaitsThrower(&cleaned2, &caught));
    runFrames(1);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(h2.isFinished());
}

// The handle is reached through a pointer because the caller assigns it only when startTask
// returns. The first wait must therefore come before stop(), or the handle would still be empty.
Task stopsItself(engine::TaskHandle* self, int* steps) {
    ++*steps;
    co_await engine::nextFrame();
    ++*steps;
    // stop() does not unwind the coroutine on the spot; the body runs on to the next co_await and
    // is not resumed from there.
    self->stop();
    co_await engine::nextFrame();
    ++*steps; // never reached
}

TEST_F(TaskTest, StopFromInsideEndsTheTaskAtItsNextWait) {
    engine::TaskHandle h;
    int steps = 0;
    h = owner->startTask(stopsItself(&h, &steps));
    // The first frame makes the second step; the other two would expose a task that went on.
    runFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(h.isAborted());
}

Task destroysOwner(RecordingBehaviour* b, int* after) {
    co_await engine::nextFrame();
    // Runs from inside the owner's own task, after a wait, so the destruction happens in the
    // middle of a frame.
    b->scene().destroyImmediate(b->gameObject());
    ++*after; // the owner is gone but its memory lives until the frame's destruction phase
    co_await engine::nextFrame();
    ++*after;
}

TEST_F(TaskTest, ATaskThatDestroysItsOwnerEndsAtItsNextWait) {
    int after = 0;
    auto h = owner->startTask(destroysOwner(owner, &after));
    runFrames(3);
    // The line straight after the destruction still runs, hence 1, but the one behind the next
    // wait does not.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(h.isAborted());
}

TEST_F(TaskTest, SceneTasksSurviveSceneObjectsAndStopOnRequest) {
    int ticks = 0;
    // The task is started on the scene instead of on a behaviour, so destroying the owner object
    // does not end it.
    auto h = scene().startTask(forever(&ticks));
    scene().destroy(owner->gameObject());
    runFrames(2);
    EXPECT_TRUE(h.isRunning());
    scene().stopAllTasks();
    // The abort shows at once, without another frame.
    EXPECT_TRUE(h.isAborted());
    EXPECT_FALSE(engine::TaskHandle().isRunning());
}

} // namespace
