// The wrapper of one UI object of the toolkit: owns its child components and the timers it
// started, and disposes them, its subscriptions and its UI object together. Screens, windows and
// the widgets bound to named children of them all derive from it.
//
//   auto* btn = AddComp(new AD_VideoButtion(GetChild("btnVideo")));   // owned from here on
//   doLoop(1.0f, [this] { refresh(); });                              // stops at Dispose
//
// Disposal is final: subscriptions, timers (all of them, so no timer callback reaches a disposed
// component), child components and the UI object go with it. The destructor disposes a component
// that was not disposed yet.
#pragma once

#include "game/ui/BaseVo.h"
#include "uikit/UiTimers.h"

#include <any>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace uikit {
class UiObject;
class UiComponent;
} // namespace uikit

namespace Tankorb {

class BaseComponent : public BaseVo {
public:
    BaseComponent();
    // Wraps `obj` (may be null); `comp` is it as a container when it is one. The component keeps
    // the object alive until it is disposed.
    explicit BaseComponent(uikit::UiObject* obj);
    ~BaseComponent() override;

    // --- children ---
    // Takes ownership of `c` (made with new) and returns it; children are disposed and deleted
    // with their owner, in the order they were added. A window (BaseWindow) given here is only
    // disposed with the owner: the open windows' registry keeps owning it. Null is ignored.
    BaseComponent* AddComp(BaseComponent* c);
    template <typename T>
    T* AddComp(T* c) {
        AddComp(static_cast<BaseComponent*>(c));
        return c;
    }
    // Disposes every child in order, then forgets them.
    void ClearComponents();

    // Walks "a/b/c" down the named children from `objParent`; null when the parent is null, the
    // path is empty or a step is missing.
    [[nodiscard]] static uikit::UiObject* GetChild(uikit::UiObject* objParent, std::string_view path);
    // The same from this component's `comp`.
    [[nodiscard]] uikit::UiObject* GetChild(std::string_view path) const;

    // --- state of the UI object (nothing, or true, without one) ---
    virtual void SetVisible(bool value);
    virtual void SetEnabled(bool value);
    [[nodiscard]] virtual bool GetEnabled() const;

    // --- timers (the toolkit's shared timers, unscaled time; each one recorded in timeList) ---
    using TimerCallback = std::function<void()>;
    using TimerArgCallback = std::function<void(const std::any& arg)>;
    // Every `delay` seconds until cleared.
    uikit::TimerId doLoop(float delay, TimerCallback callback);
    uikit::TimerId doLoop(float delay, TimerArgCallback callback, std::any arg);
    // Once at once (before returning), then every `delay` seconds until cleared.
    uikit::TimerId doLoopBegin(float delay, TimerCallback callback);
    uikit::TimerId doLoopBegin(float delay, TimerArgCallback callback, std::any arg);
    // Once, after `delay` seconds.
    uikit::TimerId doOnce(float delay, TimerCallback callback);
    uikit::TimerId doOnce(float delay, TimerArgCallback callback, std::any arg);
    // Every frame (every UI update) until cleared.
    uikit::TimerId doFrame(TimerCallback callback);
    uikit::TimerId doFrame(TimerArgCallback callback, std::any arg);
    // Stops that timer and forgets it (a timer is named by the id its do… call returned, since
    // std::function cannot be compared). Unknown ids change nothing.
    void clearTimer(uikit::TimerId id);
    // Stops every recorded timer, last first, and empties timeList.
    void clearAllTime();

    void Dispose() override;

    // Deletes the components released since the last call: children dropped by ClearComponents
    // and disposed windows. Deletion waits for this call because a click or timer handler of the
    // component may still be running when it is disposed. The UI frame driver runs it at the end
    // of every frame; engine::StaticState runs it too.
    static void ReleaseDisposed();
    // How many released components wait for ReleaseDisposed().
    [[nodiscard]] static size_t PendingReleaseCount();
    // Hands a component over for deletion at the next ReleaseDisposed() (owners that drop a
    // screen from inside one of its own handlers use it). Dispose it first.
    static void DeleteLater(std::unique_ptr<BaseComponent> c);

    // --- fields ---
    // The toolkit object wrapped (may be null) and the same object as a container (null when it
    // is not one). Change them through SetObj, which keeps the object alive.
    uikit::UiObject* obj = nullptr;
    uikit::UiComponent* comp = nullptr;
    // Child components, in the order added (owned; see AddComp).
    std::vector<BaseComponent*> comps;
    // Timers started through this component and still recorded.
    std::vector<uikit::TimerId> timeList;
    bool hasDispose = false;

protected:
    // Points obj and comp at `o` (may be null) and keeps it alive.
    void SetObj(uikit::UiObject* o);

private:
    uikit::TimerId addTimer(float interval, int repeat, TimerCallback callback);

    std::shared_ptr<uikit::UiObject> objRef_;
    // The owning side of comps (null for windows, which the registry owns).
    std::vector<std::unique_ptr<BaseComponent>> owned_;
};

} // namespace Tankorb
