/*
 * Holds the selected page and spreads a change of it, first to the owner's children through
 * applyController, then to the listeners. Selection by name goes through setSelectedIndex, so the
 * same checks cover both. The new index is stored before anyone is told, so children and listeners
 * already read the new page.
 */
#include "uikit/UiController.h"

#include "engine/core/Log.h"
#include "uikit/UiComponent.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace uikit {

// Reads pages_, not the parameter, which has been moved from; this relies on pages_ being declared
// before selected_.
UiController::UiController(std::string name, std::vector<std::string> pages)
    : name_(std::move(name)), pages_(std::move(pages)), selected_(pages_.empty() ? -1 : 0) {}

int UiController::pageIndex(std::string_view page) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page)
            return int(i);
    return -1;
}

const std::string& UiController::selectedPage() const {
    static const std::string kNone;
    return selected_ >= 0 ? pages_[size_t(selected_)] : kNone;
}

void UiController::setSelectedIndex(int index, bool notify) {
    // This also ends loops: a follower that selects the same page again changes nothing.
    if (index == selected_)
        return;
    if (index < 0 || size_t(index) >= pages_.size()) {
        engine::logf("UI controller \"{}\" has no page {} (it has {})", name_, index, pages_.size());
        return;
    }
    // A listener may dispose the owner, and with it this controller: keep the owner alive.
    std::shared_ptr<UiObject> keepAlive = owner_ ? owner_->weak_from_this().lock() : nullptr;
    previous_ = selected_;
    selected_ = index;
    if (owner_)
        owner_->applyController(*this);
    if (!notify)
        return;
    // Works from a snapshot of ids, each looked up again before its call: a listener removed by an
    // earlier one is not called, and one added meanwhile waits for the next change.
    std::vector<ListenerId> ids;
    for (const auto& l : listeners_)
        ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end())
            continue;
        // The copy stays valid if the listener removes itself.
        auto fn = it->fn;
        try {
            fn(*this);
        } catch (const std::exception& e) {
            engine::logf("Exception in a listener of UI controller \"{}\": {}", name_, e.what());
        }
    }
}

bool UiController::setSelectedPage(std::string_view page, bool notify) {
    int i = pageIndex(page);
    if (i < 0)
        return false;
    setSelectedIndex(i, notify);
    return true;
}

ListenerId UiController::onChanged(std::function<void(UiController&)> listener) {
    if (!listener)
        return 0;
    ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

bool UiController::removeListener(ListenerId id) {
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end())
        return false;
    listeners_.erase(it);
    return true;
}

} // namespace uikit
