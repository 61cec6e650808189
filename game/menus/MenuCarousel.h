// The carousel of the menu windows: a horizontally scrolling list ("list", a UiList with a row
// layout and scrolling) that shows one item per entry and selects the entry of the first item in
// view. The list is virtual: it makes objects only for the items in view. Two shapes:
//   - padded (the tanks window): an empty item at each end, so that with three items in view the
//     selected entry sits in the middle (item i first in view selects entry i, item i + 1 shows
//     it), and after every scroll each item is scaled by its distance d from the list's centre
//     line: 2 - d / item width while d <= the item width, 1 beyond;
//   - plain (the fortress window): one item per entry, as wide as the list.
// The player scrolls it by dragging (it snaps to an item), with the mouse wheel (one item a
// notch), by tapping a side item, and with the two arrow buttons, which step one item with
// animation; the left arrow shows while the selected entry is not the first, the right one while
// it is not the last. `onSelect` runs when the selected entry changes and when a scroll ends.
//
//   carousel = AddComp(new MenuCarousel(GetChild("list"), true));
//   carousel->BindArrows(GetChild("btnLeft"), GetChild("btnRight"));
//   carousel->onSelect = [this](int entry) { showEntry(entry); };
//   carousel->SetEntries(count, [](int entry, uikit::UiObject& item) { ... });
//   carousel->ScrollToEntry(start);
#pragma once

#include "game/ui/BaseComponent.h"

#include <functional>

namespace uikit {
class UiList;
}

namespace Tankorb {

class MenuCarousel : public BaseComponent {
public:
    using EntryRenderer = std::function<void(int entry, uikit::UiObject& item)>;

    // `list` is the package's list (a UiList; anything else leaves the carousel empty); the
    // carousel owns it from here on (it goes with the carousel).
    MenuCarousel(uikit::UiObject* list, bool padded);

    // The scale of a padded item whose centre lies `distance` from the centre line.
    [[nodiscard]] static float ScaleAt(float distance, float itemWidth);

    // Makes one item per entry (plus the empty ends when padded) and fills them through
    // `renderer`; the selection stays where the list is scrolled.
    void SetEntries(int count, EntryRenderer renderer);
    // Renders every entry again (after the state behind them changed).
    void RefreshItems();
    // The arrows; either may be null.
    void BindArrows(uikit::UiObject* btnLeft, uikit::UiObject* btnRight);

    // Brings entry `entry` (clamped to the entries) to the selected place.
    void ScrollToEntry(int entry, bool animated = false);
    // One entry on (+1, right) or back (-1, left), animated; steps given during an animation count
    // from where it is heading.
    void Step(int delta);

    // The selected entry (the first item in view), -1 without entries.
    [[nodiscard]] int GetSelectedEntry() const;
    [[nodiscard]] int EntryCount() const { return count_; }
    // The item that shows `entry`, or null (also while it is out of view).
    [[nodiscard]] uikit::UiObject* ItemOfEntry(int entry) const;
    [[nodiscard]] bool padded() const { return padded_; }

    std::function<void(int entry)> onSelect;

private:
    void onScrolled(bool ended);
    void applyScales();
    void updateArrows();
    [[nodiscard]] int itemOfEntry(int entry) const { return padded_ ? entry + 1 : entry; }

    uikit::UiList* list_ = nullptr;
    bool padded_ = false;
    int count_ = 0;
    EntryRenderer renderer_;
    uikit::UiObject* btnLeft_ = nullptr;
    uikit::UiObject* btnRight_ = nullptr;
    int shown_ = -1;  // the entry onSelect was last told
    int target_ = -1; // where the running animated scroll ends, -1 when none runs
};

} // namespace Tankorb
