#include "game/menus/MenuCarousel.h"

#include "uikit/UiList.h"
#include "uikit/UiScrollPane.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tankorb {

MenuCarousel::MenuCarousel(uikit::UiObject* list, bool padded)
    : BaseComponent(list), list_(list ? list->as<uikit::UiList>() : nullptr), padded_(padded) {
    if (!list_)
        return;
    list_->setLayout(uikit::UiListLayout::Row);
    list_->setColumnGap(0.0f);
    list_->setSelectionMode(uikit::UiListSelection::None);
    // Objects only for the items in view: the tanks run to forty and more. (Before the listeners
    // below, so that the list has handed its objects on when they see a scroll.)
    list_->setVirtual(true);
    if (!list_->scrollPane())
        list_->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Horizontal);
    uikit::UiScrollPane* pane = list_->scrollPane();
    pane->setSnapToItem(true);
    pane->onScroll([this] { onScrolled(false); });
    pane->onScrollEnd([this] { onScrolled(true); });
    // A tap on a side item brings it to the selected place.
    list_->onClickItem([this](uikit::UiObject& item) {
        const int index = list_->childIndexToItemIndex(list_->getChildIndex(&item));
        const int entry = padded_ ? index - 1 : index;
        if (entry >= 0 && entry < count_ && entry != GetSelectedEntry())
            ScrollToEntry(entry, true);
    });
}

float MenuCarousel::ScaleAt(float distance, float itemWidth) {
    if (itemWidth <= 0.0f)
        return 1.0f;
    const float d = std::abs(distance);
    return d <= itemWidth ? 2.0f - d / itemWidth : 1.0f;
}

void MenuCarousel::SetEntries(int count, EntryRenderer renderer) {
    count_ = std::max(0, count);
    renderer_ = std::move(renderer);
    if (!list_)
        return;
    shown_ = -1;
    target_ = -1;
    list_->setItemRenderer([this](int index, uikit::UiObject& item) {
        const int entry = padded_ ? index - 1 : index;
        const bool real = entry >= 0 && entry < count_;
        // The empty ends keep their place in the row but show nothing.
        item.setAlpha(real ? 1.0f : 0.0f);
        if (real && renderer_)
            renderer_(entry, item);
    });
    list_->setNumItems(count_ + (padded_ ? 2 : 0));
    onScrolled(true);
}

void MenuCarousel::RefreshItems() {
    if (!list_)
        return;
    list_->refreshItems();
    applyScales();
}

void MenuCarousel::BindArrows(uikit::UiObject* btnLeft, uikit::UiObject* btnRight) {
    btnLeft_ = btnLeft;
    btnRight_ = btnRight;
    if (btnLeft_)
        btnLeft_->onClick([this] { Step(-1); });
    if (btnRight_)
        btnRight_->onClick([this] { Step(1); });
    updateArrows();
}

void MenuCarousel::ScrollToEntry(int entry, bool animated) {
    if (!list_ || count_ == 0)
        return;
    entry = std::clamp(entry, 0, count_ - 1);
    target_ = animated ? entry : -1;
    // Item `entry` first in view: padded, the item of the entry is the middle one.
    list_->scrollToView(entry, animated, true);
    if (!animated || !list_->scrollPane()->isAnimating()) {
        target_ = -1;
        onScrolled(true);
    }
}

void MenuCarousel::Step(int delta) {
    const int from = target_ >= 0 ? target_ : GetSelectedEntry();
    if (from < 0)
        return;
    ScrollToEntry(from + delta, true);
}

int MenuCarousel::GetSelectedEntry() const {
    if (!list_ || count_ == 0)
        return -1;
    // Item i first in view: entry i in both shapes (padded, item i + 1 shows it in the middle).
    return std::clamp(list_->getFirstChildInView(), 0, count_ - 1);
}

uikit::UiObject* MenuCarousel::ItemOfEntry(int entry) const {
    if (!list_ || entry < 0 || entry >= count_)
        return nullptr;
    return list_->itemAt(itemOfEntry(entry));
}

void MenuCarousel::onScrolled(bool ended) {
    if (!list_ || list_->isDisposed())
        return;
    if (ended)
        target_ = -1;
    applyScales();
    const int entry = GetSelectedEntry();
    if (entry != shown_ || ended) {
        shown_ = entry;
        updateArrows();
        if (entry >= 0 && onSelect)
            onSelect(entry);
    }
}

void MenuCarousel::applyScales() {
    if (!list_ || !padded_)
        return;
    const uikit::UiScrollPane* pane = list_->scrollPane();
    const float centre = pane->posX() + list_->width() * 0.5f;
    for (size_t i = 0; i < list_->numChildren(); ++i) {
        uikit::UiObject* item = list_->getChildAt(i);
        const float left = item->pivotAsAnchor() ? item->x() - item->pivot().x * item->width() : item->x();
        const float s = ScaleAt(left + item->width() * 0.5f - centre, item->width());
        item->setScale(s, s);
    }
}

void MenuCarousel::updateArrows() {
    const int entry = GetSelectedEntry();
    if (btnLeft_)
        btnLeft_->setVisible(entry > 0);
    if (btnRight_)
        btnRight_->setVisible(entry >= 0 && entry < count_ - 1);
}

} // namespace Tankorb
