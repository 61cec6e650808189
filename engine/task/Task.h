// Frame-stepped tasks as C++20 coroutines. A function returning engine::Task may co_await:
//   nextFrame()          resume in the next frame's task phase
//   endOfFrame()         resume at the end of this frame (after lateUpdate)
//   seconds(s)           resume once s seconds of scaled game time have passed (timeScale 0 holds it)
//   realSeconds(s)       the same in unscaled time
//   waitUntil(pred)      resume in the first task phase of a later frame in which pred() is true
//   another Task         run it to its end as part of this task (its exceptions propagate)
// Every wait except endOfFrame() resumes in a later frame than the one it began in.
// A Task does nothing until started (Behaviour::startTask, Scene::startTask); it then runs at
// once up to its first wait. Outcomes: Finished (returned) or Aborted (stopped, its owner went
// away, or it threw: the error is logged and kept in the handle). A task's lambda captures
// must outlive it: pass values as parameters of the coroutine function instead.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class TaskScheduler;
struct TaskState;

class Task {
public:
    struct promise_type {
        TaskState* state = nullptr;           // the running task this frame belongs to
        std::coroutine_handle<> continuation; // the awaiting parent, for nested tasks
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Task& operator=(Task&& other) noexcept;
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    [[nodiscard]] bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a task runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

    // Hands the coroutine over (to the scheduler).
    [[nodiscard]] Handle release() { return std::exchange(h_, {}); }

private:
    explicit Task(Handle h) : h_(h) {}
    Handle h_;
};

enum class TaskStatus { Running, Finished, Aborted };

// What a task waits for; set by the awaitables, read by the scheduler.
struct TaskWait {
    enum class Kind { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until };
    Kind kind = Kind::None;
    double deadline = 0.0;           // ScaledTime / RealTime
    std::function<bool()> predicate; // Until
    unsigned long long frame = 0;    // the frame in which the wait began
};

// The shared record of one started task (the scheduler and every TaskHandle hold it).
struct TaskState {
    TaskScheduler* scheduler = nullptr; // null once the task has ended
    Task::Handle root;                  // the started coroutine (destroyed when it ends)
    std::coroutine_handle<> current;    // the innermost running coroutine
    TaskWait wait;
    const void* owner = nullptr; // the owning behaviour, or null for scene tasks
    std::string ownerName;       // for log lines
    TaskStatus status = TaskStatus::Running;
    std::string error;     // what it threw, when it was aborted by an error
    bool resuming = false; // inside resume(): abort is deferred to its return
    bool abortRequested = false;
};

// A view of a started task; it stays valid after the task has ended.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}

    // Aborted for a default-constructed handle.
    [[nodiscard]] TaskStatus status() const { return state_ ? state_->status : TaskStatus::Aborted; }
    [[nodiscard]] bool isRunning() const { return status() == TaskStatus::Running; }
    [[nodiscard]] bool isFinished() const { return status() == TaskStatus::Finished; }
    [[nodiscard]] bool isAborted() const { return status() == TaskStatus::Aborted; }
    [[nodiscard]] std::string error() const { return state_ ? state_->error : std::string(); }
    // Aborts the task (no effect once it has ended). A task may stop itself: it then ends at
    // its next wait.
    void stop();

private:
    std::shared_ptr<TaskState> state_;
};

// --- awaitables ---
struct WaitAwaiter {
    TaskWait wait;
    double amount = 0.0; // seconds for timed waits (turned into a deadline when suspending)
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

[[nodiscard]] WaitAwaiter nextFrame();
[[nodiscard]] WaitAwaiter endOfFrame();
[[nodiscard]] WaitAwaiter seconds(double s);
[[nodiscard]] WaitAwaiter realSeconds(double s);
[[nodiscard]] WaitAwaiter waitUntil(std::function<bool()> predicate);

} // namespace engine
