// The base of the framework's plain singletons: Instance() makes the one instance on first
// use (through SingletonCreator, under a lock, so that a first use from another thread still
// makes one instance) and Dispose() forgets it. See SingletonCreator.h for what a singleton
// class must declare. Every instance made is dropped between tests (engine::StaticState).
#pragma once

#include "engine/core/StaticState.h"
#include "game/sdk/extend/ISingleton.h"
#include "game/sdk/extend/SingletonCreator.h"

#include <memory>
#include <mutex>

namespace Qs::Extend {

template <typename T>
class Singleton : public ISingleton {
public:
    [[nodiscard]] static T& Instance() {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mInstance) {
            mInstance = SingletonCreator::CreateSingleton<T>();
            static const bool registered = [] {
                engine::StaticState::add([] {
                    std::lock_guard<std::mutex> resetLock(mLock);
                    mInstance.reset();
                });
                return true;
            }();
            (void)registered;
        }
        return *mInstance;
    }

    // Destroys the instance; the next Instance() makes a new one. References to the old
    // instance (including `this`) are invalid afterwards, so nothing may touch it after the call.
    virtual void Dispose() {
        std::unique_ptr<T> old;
        {
            std::lock_guard<std::mutex> lock(mLock);
            old = std::move(mInstance);
        }
    }

    virtual void init() {}
    void OnSingletonInit() override {}

protected:
    Singleton() = default;

    static inline std::unique_ptr<T> mInstance;
    static inline std::mutex mLock;
};

} // namespace Qs::Extend
