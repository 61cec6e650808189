// One listener of the event bus: a callable plus the identity that makes "the same method of
// the same object" the same listener, so that subscribing it twice or removing it finds it.
//
//   EventListener::Of<&MainUI::onLevelUp>(this)      a method of an object
//   EventListener::Of<&onGuideNext>()                 a free function
//   EventListener::Bind(this, "onTip", [](auto&){})   any callable, named by its owner
//
// A listener does not own its target: the target must stay alive while the listener is
// subscribed (components remove their listeners when they are disposed).
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace Tankorb {

// The callable of a listener: takes the dispatch's sender or payload, returns nothing.
using Event_CallBack = std::function<void(const std::any& _data)>;

class EventListener {
public:
    // `Method` is a member function of C taking (const std::any&) or nothing.
    template <auto Method, typename C>
    [[nodiscard]] static EventListener Of(C* target) {
        Event_CallBack call;
        if constexpr (std::is_invocable_v<decltype(Method), C*, const std::any&>) {
            call = [target](const std::any& data) { std::invoke(Method, target, data); };
        } else {
            static_assert(std::is_invocable_v<decltype(Method), C*>,
                          "a listener method takes (const std::any&) or nothing");
            call = [target](const std::any&) { std::invoke(Method, target); };
        }
        return EventListener(identityOf(target), &MethodTag<Method>::id, {}, std::move(call));
    }

    // `Function` is a free (or static member) function taking (const std::any&) or nothing.
    template <auto Function>
    [[nodiscard]] static EventListener Of() {
        Event_CallBack call;
        if constexpr (std::is_invocable_v<decltype(Function), const std::any&>) {
            call = [](const std::any& data) { std::invoke(Function, data); };
        } else {
            static_assert(std::is_invocable_v<decltype(Function)>,
                          "a listener function takes (const std::any&) or nothing");
            call = [](const std::any&) { std::invoke(Function); };
        }
        return EventListener(nullptr, &MethodTag<Function>::id, {}, std::move(call));
    }

    // Any callable; `owner` and `name` together are its identity (same owner and name = same
    // listener, whatever the callable).
    [[nodiscard]] static EventListener Bind(const void* owner, std::string name, Event_CallBack callback);

    // Calls the listener. What the callable throws passes through.
    void operator()(const std::any& data) const { (*call_)(data); }

    [[nodiscard]] bool operator==(const EventListener& other) const {
        return target_ == other.target_ && method_ == other.method_ && name_ == other.name_;
    }

    // The object the listener belongs to (the most derived object for a polymorphic target);
    // null for a free function.
    [[nodiscard]] const void* target() const { return target_; }

private:
    // One object per method or function: its address is the method's identity.
    template <auto M>
    struct MethodTag {
        static inline char id = 0;
    };

    template <typename C>
    static const void* identityOf(C* target) {
        if constexpr (std::is_polymorphic_v<C>) {
            return target ? dynamic_cast<const void*>(target) : nullptr;
        } else {
            return static_cast<const void*>(target);
        }
    }

    EventListener(const void* target, const void* method, std::string name, Event_CallBack call);

    const void* target_;
    const void* method_;
    std::string name_;
    // Shared so that the dispatch's snapshot copies the list cheaply.
    std::shared_ptr<const Event_CallBack> call_;
};

} // namespace Tankorb
