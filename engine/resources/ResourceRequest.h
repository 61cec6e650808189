// An asynchronous resource load: completes on a later frame than the one that asked for it
// (never the same frame), with the asset or null when it is missing or malformed (then error()
// says why; a missing asset is not a failure).
#pragma once

#include "engine/core/AsyncOperation.h"

#include <functional>
#include <memory>

namespace engine {

template <typename T>
class ResourceRequest final : public AsyncOperation {
public:
    // The asset; null until done, and null for a missing or malformed asset.
    [[nodiscard]] const std::shared_ptr<T>& asset() const { return asset_; }
    // Runs `callback` with the asset when the request completes (at once when it has).
    void onLoaded(std::function<void(std::shared_ptr<T>)> callback) {
        onCompleted([this, cb = std::move(callback)](AsyncOperation&) { cb(asset_); });
    }
    void setAsset(std::shared_ptr<T> asset) { asset_ = std::move(asset); }

private:
    std::shared_ptr<T> asset_;
};

} // namespace engine
