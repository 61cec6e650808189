// An operation that completes on a later frame (scene loads, resource loads). Poll isDone() and
// progress(), or register a callback. Only the engine's frame loop completes operations, so a
// callback always runs inside a frame (in the task phase), never inside the call that started
// the operation.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    using Callback = std::function<void(AsyncOperation&)>;

    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    // 0..1; 1 once done (failed ones included).
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    // Done and not failed.
    [[nodiscard]] bool succeeded() const { return done_ && error_.empty(); }
    [[nodiscard]] bool failed() const { return done_ && !error_.empty(); }
    // Why it failed ("" otherwise).
    [[nodiscard]] const std::string& error() const { return error_; }
    // Runs `callback` when the operation completes (at once when it already has).
    void onCompleted(Callback callback);

    // --- producer side ---
    void setProgress(float progress);
    void complete();
    void fail(std::string error);

private:
    void runCallbacks();
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
    std::vector<Callback> callbacks_;
};

} // namespace engine
