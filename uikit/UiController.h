// A controller of a component: a list of named pages of which one is selected. Children of the
// component follow the selected page through their gears (shown on some pages, placed, sized,
// faded or titled per page); buttons tied to a page select it when clicked. Listeners hear every
// change of the selection.
#pragma once

#include "uikit/UiObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {

class UiComponent;

class UiController {
public:
    UiController(std::string name, std::vector<std::string> pages);
    UiController(const UiController&) = delete;
    UiController& operator=(const UiController&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] size_t pageCount() const { return pages_.size(); }
    [[nodiscard]] const std::vector<std::string>& pages() const { return pages_; }
    // The index of the page of that name, or -1.
    [[nodiscard]] int pageIndex(std::string_view page) const;

    // -1 only for a controller without pages.
    [[nodiscard]] int selectedIndex() const { return selected_; }
    [[nodiscard]] int previousIndex() const { return previous_; }
    // The selected page's name ("" without pages).
    [[nodiscard]] const std::string& selectedPage() const;
    // Selects a page: the owner's children follow, then (if notify) the listeners run. Selecting
    // the page already selected does nothing; an index out of range is ignored and logged.
    void setSelectedIndex(int index, bool notify = true);
    // False (and no change) when there is no page of that name.
    bool setSelectedPage(std::string_view page, bool notify = true);

    ListenerId onChanged(std::function<void(UiController&)> listener);
    bool removeListener(ListenerId id);

    // The component that owns this controller (set by UiComponent::addController), or null.
    [[nodiscard]] UiComponent* owner() const { return owner_; }

private:
    friend class UiComponent;
    struct Listener {
        ListenerId id;
        std::function<void(UiController&)> fn;
    };

    std::string name_;
    std::vector<std::string> pages_;
    int selected_ = -1;
    int previous_ = -1;
    UiComponent* owner_ = nullptr;
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};

} // namespace uikit
