/*
 * Steps started coroutines from wait to wait. resume() runs a task until it suspends or ends; a
 * wait calls back into noteWait(), and a later phase walk tests that record and resumes the task
 * again. Tasks that end go through finish() but stay in tasks_ until compact(), which runs only
 * when walking_ is back at zero. Coroutine code may start or abort tasks in the middle of a walk,
 * so a new loop over tasks_ that runs such code must raise walking_ too.
 */
#include "engine/task/TaskScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
// Deadlines are sums of frame lengths; allow for the rounding of those sums.
constexpr double kTimeEpsilon = 1e-9;

// An exception_ptr can only be inspected by rethrowing it.
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
} // namespace

TaskScheduler::TaskScheduler(const Time& time) : time_(time) {}

TaskScheduler::~TaskScheduler() {
    abortAll();
}

TaskHandle TaskScheduler::start(Task task, const void* owner, std::string ownerName) {
    auto state = std::make_shared<TaskState>();
    state->root = task.release();
    state->owner = owner;
    state->ownerName = std::move(ownerName);
    // An empty task never enters tasks_, and its scheduler pointer stays null, so stop() on the
    // handle does nothing.
    if (!state->root) {
        state->status = TaskStatus::Aborted;
        state->error = "empty task";
        return TaskHandle(state);
    }
    state->scheduler = this;
    state->current = state->root;
    state->root.promise().state = state.get();
    state->wait.frame = time_.frameCount();
    tasks_.push_back(state);
    // start() may be called by a task that a phase walk is resuming. The count keeps this call
    // from compacting then, which would shift the indices of the outer loop.
    ++walking_;
    resume(state);
    if (--walking_ == 0)
        compact();
    return TaskHandle(state);
}

// Turns a relative wait into an absolute deadline: seconds(0.5) begun at time 2.0 gives 2.5. Other
// kinds need only the frame number.
void TaskScheduler::noteWait(TaskState& state, double amount) {
    state.wait.frame = time_.frameCount();
    if (state.wait.kind == TaskWait::Kind::ScaledTime)
        state.wait.deadline = time_.time() + amount;
    if (state.wait.kind == TaskWait::Kind::RealTime)
        state.wait.deadline = time_.realtimeSinceStartup() + amount;
}

void TaskScheduler::resume(std::shared_ptr<TaskState> state) {
    // `state` is a copy: resuming may start tasks and grow tasks_.
    state->wait.kind = TaskWait::Kind::None;
    // While this is set, abortState() only leaves a request, because destroying a coroutine that
    // is executing is undefined behaviour.
    state->resuming = true;
    // `current` may be a nested task; when that one ends, its parent continues within this same
    // call.
    state->current.resume();
    state->resuming = false;
    // Tested before abortRequested: a task that stops itself but returns without another wait ends
    // as Finished.
    if (state->root.done()) {
        std::exception_ptr error = state->root.promise().error;
        if (error) {
            state->error = describe(error);
            logf("Exception in task of \"{}\": {}", state->ownerName, state->error);
            finish(*state, TaskStatus::Aborted);
        } else {
            finish(*state, TaskStatus::Finished);
        }
    } else if (state->abortRequested) {
        finish(*state, TaskStatus::Aborted);
    }
}

// Status and scheduler are changed before the frame is destroyed, so a destructor that stops or
// aborts this same task finds it ended and returns early.
void TaskScheduler::finish(TaskState& state, TaskStatus status) {
    if (state.status != TaskStatus::Running)
        return;
    state.status = status;
    state.scheduler = nullptr;
    // Destroying the frame runs the destructors of its locals; they may reach the scheduler.
    if (auto root = std::exchange(state.root, {}))
        root.destroy();
    state.current = {};
}

void TaskScheduler::abortState(TaskState& state) {
    if (state.status != TaskStatus::Running)
        return;
    if (state.resuming) {
        // The task is running (it stopped itself or its owner): end it when it next waits.
        state.abortRequested = true;
        return;
    }
    finish(state, TaskStatus::Aborted);
}

// Tells whether the task phase may resume this task. Since the frame must be later than the one
// the wait began in, even seconds(0) waits a frame. The epsilon covers sums that fall just short:
// ten steps of 0.1 can add up to 0.9999999999999999 and must still meet a deadline of 1.0.
bool TaskScheduler::ready(TaskState& state, unsigned long long frame) {
    const TaskWait& wait = state.wait;
    bool laterFrame = frame > wait.frame;
    switch (wait.kind) {
    case TaskWait::Kind::NextFrame:
        return laterFrame;
    case TaskWait::Kind::ScaledTime:
        return laterFrame && time_.time() + kTimeEpsilon >= wait.deadline;
    case TaskWait::Kind::RealTime:
        return laterFrame && time_.realtimeSinceStartup() + kTimeEpsilon >= wait.deadline;
    case TaskWait::Kind::Until:
        if (!laterFrame)
            return false;
        try {
            return !wait.predicate || wait.predicate();
        } catch (const std::exception& e) {
            state.error = e.what();
        } catch (...) {
            state.error = "unknown exception";
        }
        logf("Exception in the wait condition of a task of \"{}\": {}", state.ownerName, state.error);
        // The task is suspended while its condition is tested, so this ends it at once instead of
        // leaving a request.
        abortState(state);
        return false;
    // End-of-frame waits are picked out by resumeEndOfFrameTasks() itself.
    case TaskWait::Kind::EndOfFrame:
    case TaskWait::Kind::None:
        return false;
    }
    return false;
}

void TaskScheduler::resumeFrameTasks() {
    ++walking_;
    const unsigned long long frame = time_.frameCount();
    // Tasks started during this walk are not resumed again in it.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the record alive and stays valid if a started task makes tasks_
        // reallocate.
        std::shared_ptr<TaskState> state = tasks_[i];
        if (state->status != TaskStatus::Running)
            continue;
        if (ready(*state, frame))
            resume(state);
    }
    if (--walking_ == 0)
        compact();
}

void TaskScheduler::resumeEndOfFrameTasks() {
    ++walking_;
    const unsigned long long frame = time_.frameCount();
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TaskState> state = tasks_[i];
        if (state->status != TaskStatus::Running)
            continue;
        // Unlike ready(), this accepts a wait begun in the current frame. A task that waits for
        // the end of the frame again is not resumed twice, as the walk visits each index once.
        if (state->wait.kind == TaskWait::Kind::EndOfFrame && state->wait.frame <= frame)
            resume(state);
    }
    if (--walking_ == 0)
        compact();
}

void TaskScheduler::abortOwned(const void* owner) {
    // Index loop under the walk count: aborting runs destructors that may start tasks.
    ++walking_;
    // The size is read again on each round, so tasks that destructors start for the same owner are
    // aborted as well.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        std::shared_ptr<TaskState> state = tasks_[i];
        if (state->owner == owner)
            abortState(*state);
    }
    if (--walking_ == 0)
        compact();
}

void TaskScheduler::abortAll() {
    ++walking_;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        std::shared_ptr<TaskState> state = tasks_[i];
        abortState(*state);
    }
    if (--walking_ == 0)
        compact();
}

size_t TaskScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                             [](const auto& s) { return s->status == TaskStatus::Running; }));
}

size_t TaskScheduler::runningCount(const void* owner) const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [owner](const auto& s) {
        return s->status == TaskStatus::Running && s->owner == owner;
    }));
}

// Drops only the scheduler's reference; a TaskHandle keeps its record and can still read the
// status and error.
void TaskScheduler::compact() {
    std::erase_if(tasks_, [](const auto& s) { return s->status != TaskStatus::Running; });
}

} // namespace engine
