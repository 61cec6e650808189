/*
 * Moves control between coroutine frames and hands waits to the scheduler. Awaiting a nested task
 * stores the parent as its continuation, points the shared TaskState at the child and jumps into
 * it; the child's end reverses both steps. A wait is built as a plain WaitAwaiter, and only
 * suspending on it puts it into the TaskState, which the scheduler reads to decide when to resume
 * `current`.
 */
#include "engine/task/Task.h"

#include "engine/task/TaskScheduler.h"

#include <cassert>

namespace engine {

Task& Task::operator=(Task&& other) noexcept {
    // Without this test a self-move would destroy the frame and then keep the dead handle.
    if (this != &other) {
        if (h_)
            h_.destroy();
        h_ = std::exchange(other.h_, {});
    }
    return *this;
}

Task::~Task() {
    if (h_)
        h_.destroy();
}

std::coroutine_handle<>
Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    if (promise.continuation) {
        // A nested task ended: its parent goes on in the same resume.
        if (promise.state)
            promise.state->current = promise.continuation;
        return promise.continuation;
    }
    // With no parent, control returns to the caller of resume(). The frame stays suspended at its
    // end, so done() and the stored error can still be read.
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
    auto& childPromise = child.promise();
    childPromise.state = parent.promise().state;
    childPromise.continuation = parent;
    if (childPromise.state)
        childPromise.state->current = child;
    return child;
}

void Task::Awaiter::await_resume() {
    if (child && child.promise().error)
        std::rethrow_exception(child.promise().error);
}

void TaskHandle::stop() {
    if (state_ && state_->scheduler && state_->status == TaskStatus::Running) {
        TaskScheduler* scheduler = state_->scheduler;
        scheduler->abortState(*state_);
    }
}

void WaitAwaiter::await_suspend(Task::Handle h) {
    TaskState* state = h.promise().state;
    assert(state && state->scheduler && "engine waits only work inside a started engine::Task");
    // Must come before noteWait(), which reads the kind to decide whether `amount` becomes a
    // deadline.
    state->wait = std::move(wait);
    state->scheduler->noteWait(*state, amount);
}

WaitAwaiter nextFrame() {
    WaitAwaiter a;
    a.wait.kind = TaskWait::Kind::NextFrame;
    return a;
}

WaitAwaiter endOfFrame() {
    WaitAwaiter a;
    a.wait.kind = TaskWait::Kind::EndOfFrame;
    return a;
}

WaitAwaiter seconds(double s) {
    WaitAwaiter a;
    a.wait.kind = TaskWait::Kind::ScaledTime;
    a.amount = s;
    return a;
}

WaitAwaiter realSeconds(double s) {
    WaitAwaiter a;
    a.wait.kind = TaskWait::Kind::RealTime;
    a.amount = s;
    return a;
}

WaitAwaiter waitUntil(std::function<bool()> predicate) {
    WaitAwaiter a;
    a.wait.kind = TaskWait::Kind::Until;
    a.wait.predicate = std::move(predicate);
    return a;
}

} // namespace engine
