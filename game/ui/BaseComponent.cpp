#include "game/ui/BaseComponent.h"

#include "engine/core/StaticState.h"
#include "game/ui/BaseWindow.h"
#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"

#include <algorithm>

namespace Tankorb {
namespace {

// Components waiting for deletion. Never destroyed at exit: deleting UI wrappers then could reach
// statics (the UI root, the event bus) that are already gone.
std::vector<std::unique_ptr<BaseComponent>>& released() {
    static auto* list = new std::vector<std::unique_ptr<BaseComponent>>();
    return *list;
}

engine::StaticState::Registrar resetReleased{[] { BaseComponent::ReleaseDisposed(); }};

// The root's timers, or null when there is no root (it was reset): nothing to start or stop.
uikit::UiTimers* timers(bool create) {
    if (!create && !uikit::UiRoot::exists())
        return nullptr;
    return &uikit::UiRoot::inst().timers();
}

} // namespace

BaseComponent::BaseComponent() = default;

BaseComponent::BaseComponent(uikit::UiObject* o) {
    SetObj(o);
}

BaseComponent::~BaseComponent() {
    // The finaliser's disposal: a component deleted without Dispose still lets its UI object go.
    // (Only this level's part runs here; derived levels dispose their part in their destructors.)
    BaseComponent::Dispose();
}

void BaseComponent::SetObj(uikit::UiObject* o) {
    objRef_ = o ? o->shared_from_this() : nullptr;
    obj = o;
    comp = o ? o->as<uikit::UiComponent>() : nullptr;
}

// --- children ---

BaseComponent* BaseComponent::AddComp(BaseComponent* c) {
    if (c == nullptr)
        return nullptr;
    comps.push_back(c);
    if (dynamic_cast<BaseWindow*>(c) != nullptr)
        owned_.push_back(nullptr); // the registry of open windows owns windows
    else
        owned_.emplace_back(c);
    return c;
}

void BaseComponent::ClearComponents() {
    // Taken out first: a child's Dispose may add to or clear this list again.
    std::vector<BaseComponent*> children = std::move(comps);
    std::vector<std::unique_ptr<BaseComponent>> owned = std::move(owned_);
    comps.clear();
    owned_.clear();
    for (BaseComponent* child : children)
        child->Dispose();
    for (auto& child : owned)
        if (child)
            DeleteLater(std::move(child));
}

uikit::UiObject* BaseComponent::GetChild(uikit::UiObject* objParent, std::string_view path) {
    if (objParent == nullptr || path.empty())
        return nullptr;
    auto* parent = objParent->as<uikit::UiComponent>();
    return parent ? parent->getChildByPath(path) : nullptr;
}

uikit::UiObject* BaseComponent::GetChild(std::string_view path) const {
    return GetChild(comp, path);
}

// --- state ---

void BaseComponent::SetVisible(bool value) {
    if (obj)
        obj->setVisible(value);
}

void BaseComponent::SetEnabled(bool value) {
    if (obj)
        obj->setEnabled(value);
}

bool BaseComponent::GetEnabled() const {
    return obj ? obj->enabled() : true;
}

// --- timers ---

uikit::TimerId BaseComponent::addTimer(float interval, int repeat, TimerCallback callback) {
    if (hasDispose || !callback)
        return 0;
    uikit::TimerId id = timers(true)->add(interval, repeat, std::move(callback));
    timeList.push_back(id);
    return id;
}

uikit::TimerId BaseComponent::doLoop(float delay, TimerCallback callback) {
    return addTimer(delay, 0, std::move(callback));
}

uikit::TimerId BaseComponent::doLoop(float delay, TimerArgCallback callback, std::any arg) {
    if (!callback)
        return 0;
    return doLoop(delay, [callback = std::move(callback), arg = std::move(arg)] { callback(arg); });
}

uikit::TimerId BaseComponent::doLoopBegin(float delay, TimerCallback callback) {
    if (hasDispose || !callback)
        return 0;
    callback();
    // The first call may have disposed this component: then no timer is left behind.
    return doLoop(delay, std::move(callback));
}

uikit::TimerId BaseComponent::doLoopBegin(float delay, TimerArgCallback callback, std::any arg) {
    if (!callback)
        return 0;
    return doLoopBegin(delay, [callback = std::move(callback), arg = std::move(arg)] { callback(arg); });
}

uikit::TimerId BaseComponent::doOnce(float delay, TimerCallback callback) {
    if (!callback)
        return 0;
    // A fired one-shot timer is forgotten before its callback runs, so timeList holds only
    // timers that can still fire.
    auto id = std::make_shared<uikit::TimerId>(0);
    *id = addTimer(delay, 1, [this, id, callback = std::move(callback)] {
        std::erase(timeList, *id);
        callback();
    });
    return *id;
}

uikit::TimerId BaseComponent::doOnce(float delay, TimerArgCallback callback, std::any arg) {
    if (!callback)
        return 0;
    return doOnce(delay, [callback = std::move(callback), arg = std::move(arg)] { callback(arg); });
}

uikit::TimerId BaseComponent::doFrame(TimerCallback callback) {
    if (hasDispose || !callback)
        return 0;
    uikit::TimerId id = timers(true)->addUpdate([callback = std::move(callback)](float) { callback(); });
    timeList.push_back(id);
    return id;
}

uikit::TimerId BaseComponent::doFrame(TimerArgCallback callback, std::any arg) {
    if (!callback)
        return 0;
    return doFrame([callback = std::move(callback), arg = std::move(arg)] { callback(arg); });
}

void BaseComponent::clearTimer(uikit::TimerId id) {
    auto it = std::find(timeList.begin(), timeList.end(), id);
    if (it == timeList.end())
        return;
    timeList.erase(it);
    if (uikit::UiTimers* t = timers(false))
        t->remove(id);
}

void BaseComponent::clearAllTime() {
    std::vector<uikit::TimerId> ids = std::move(timeList);
    timeList.clear();
    uikit::UiTimers* t = timers(false);
    if (t == nullptr)
        return;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        t->remove(*it);
}

// --- life ---

void BaseComponent::Dispose() {
    BaseVo::Dispose();
    hasDispose = true;
    clearAllTime();
    ClearComponents();
    if (obj) {
        std::shared_ptr<uikit::UiObject> keep = std::move(objRef_);
        obj = nullptr;
        comp = nullptr;
        keep->dispose();
    }
}

void BaseComponent::DeleteLater(std::unique_ptr<BaseComponent> c) {
    if (c)
        released().push_back(std::move(c));
}

void BaseComponent::ReleaseDisposed() {
    // Deleting may release more (a window's children): repeat until nothing is left.
    while (!released().empty()) {
        std::vector<std::unique_ptr<BaseComponent>> batch = std::move(released());
        released().clear();
        batch.clear();
    }
}

size_t BaseComponent::PendingReleaseCount() {
    return released().size();
}

} // namespace Tankorb
