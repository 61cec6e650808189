// Runs started tasks: resumes each in the frame phase its wait names (docs/frame-order.md).
// Owned by the Scene; tasks are owned by a behaviour (ended with it) or by the scene.
#pragma once

#include "engine/task/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Time;

class TaskScheduler {
public:
    // Does not own `time`; it must outlive the scheduler.
    explicit TaskScheduler(const Time& time);
    // Aborts every task still running.
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Starts `task` (runs it up to its first wait). `owner` identifies the owner for abortOwned
    // (null: a scene task); `ownerName` appears in log lines.
    TaskHandle start(Task task, const void* owner, std::string ownerName);

    // The task phase: resumes tasks waiting for a later frame, a time or a condition.
    void resumeFrameTasks();
    // The end-of-frame phase: resumes tasks waiting for the end of the frame.
    void resumeEndOfFrameTasks();

    // Aborts every task of `owner` (null: the scene's own tasks).
    void abortOwned(const void* owner);
    void abortAll();
    [[nodiscard]] size_t runningCount() const;
    [[nodiscard]] size_t runningCount(const void* owner) const;
    [[nodiscard]] const Time& time() const { return time_; }

    // Internal to the awaitables: the wait has been set; record when it began.
    void noteWait(TaskState& state, double amount);
    // Internal to TaskHandle::stop.
    void abortState(TaskState& state);

private:
    void resume(std::shared_ptr<TaskState> state);
    void finish(TaskState& state, TaskStatus status);
    [[nodiscard]] bool ready(TaskState& state, unsigned long long frame);
    void compact();

    const Time& time_;
    std::vector<std::shared_ptr<TaskState>> tasks_;
    int walking_ = 0;
};

} // namespace engine
