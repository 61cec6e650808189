// A weak handle to a scene object or a behaviour: it reads null once its target has been
// destroyed, so timers, tasks and queued callbacks that can outlive their target never hold a
// dangling pointer. T is GameObject or a class derived from Behaviour (anything with
// lifeToken()). A handle does not keep its target alive.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

template <typename T>
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(T* target) : target_(target) {
        if (target)
            alive_ = target->lifeToken();
    }
    // A handle of a derived type converts to a handle of its base.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjectHandle(const ObjectHandle<U>& other) : target_(other.target_), alive_(other.alive_) {}

    // The target, or null when there was none or it has been destroyed.
    [[nodiscard]] T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        target_ = nullptr;
        alive_.reset();
    }

private:
    template <typename U>
    friend class ObjectHandle;
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_; // true while the target lives
};

// A handle to a behaviour (the name used where a behaviour refers to another one).
template <typename T>
using BehaviourRef = ObjectHandle<T>;

} // namespace engine
