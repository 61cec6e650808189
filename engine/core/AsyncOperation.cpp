/*
 * Moves an operation to done exactly once: the first complete() or fail() wins, and later calls,
 * progress changes included, do nothing.
 */
#include "engine/core/AsyncOperation.h"

#include <algorithm>

namespace engine {

void AsyncOperation::onCompleted(Callback callback) {
    if (!callback)
        return;
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::setProgress(float progress) {
    if (!done_)
        progress_ = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::complete() {
    if (done_)
        return;
    done_ = true;
    progress_ = 1.0f;
    runCallbacks();
}

void AsyncOperation::fail(std::string error) {
    if (done_)
        return;
    // A failure is told from a success by a non-empty error_, so an empty reason needs a text.
    error_ = error.empty() ? "failed" : std::move(error);
    done_ = true;
    progress_ = 1.0f;
    runCallbacks();
}

void AsyncOperation::runCallbacks() {
    // Callbacks may register more (they run at once, since the operation is done).
    std::vector<Callback> list = std::move(callbacks_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    callbacks_.clear();
    for (auto& cb : list)
        cb(*this);
}

} // namespace engine
