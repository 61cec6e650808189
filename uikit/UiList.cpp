/*
 * Places its children in a column, a row or wrapped lines, and reuses item objects through pools
 * keyed by url. An ordinary list has a child per item, placed by refreshLayout; a virtual one has
 * children only for items near the view, and layoutVirtual reassigns them from the scroll
 * position. Setters, size changes and child changes lead to refreshLayout. batch_ holds back
 * layout while many children change, and virtualBusy_ keeps layoutVirtual from entering itself.
 * Clicks arrive in handlePointer, which selects first and then calls the listeners.
 */
#include "uikit/UiList.h"

#include "engine/core/Log.h"
#include "uikit/UiButton.h"
#include "uikit/UiPackage.h"
#include "uikit/UiScrollPane.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/common.hpp>

namespace uikit {
namespace {

// With the pivot as anchor, position is not the corner: an item at (50, 20) of size 40 by 20 with
// a centred pivot has its corner at (30, 10).
glm::vec2 topLeftOf(const UiObject& o) {
    return o.pivotAsAnchor() ? o.position() - o.pivot() * o.size() : o.position();
}

// The inverse of topLeftOf, so layout code can think in corners whatever the item's anchor is.
void placeTopLeft(UiObject& o, glm::vec2 tl) {
    o.setPosition(o.pivotAsAnchor() ? tl + o.pivot() * o.size() : tl);
}

} // namespace

UiList::UiList() = default;

void UiList::setLayout(UiListLayout layout) {
    layout_ = layout;
    refreshLayout();
}

void UiList::setLineGap(float gap) {
    lineGap_ = gap;
    refreshLayout();
}

void UiList::setColumnGap(float gap) {
    columnGap_ = gap;
    refreshLayout();
}

void UiList::setLineItemCount(int count) {
    // 0 means no fixed count: flow layouts then wrap by the size of the view.
    lineItemCount_ = std::max(0, count);
    refreshLayout();
}

// An empty url means the default item. The result is the pool key, so it has to be normalised just
// as in returnToPool, or returned objects would not be found again; a url that does not normalise
// is kept as given.
std::string UiList::resolveUrl(std::string_view url) const {
    const std::string_view u = url.empty() ? std::string_view(defaultItem_) : url;
    std::string n = UiPackage::normalizeUrl(u);
    return n.empty() ? std::string(u) : n;
}

UiObjectPtr UiList::getFromPool(std::string_view url) {
    const std::string key = resolveUrl(url);
    if (key.empty())
        return nullptr;
    auto it = pool_.find(key);
    if (it != pool_.end() && !it->second.empty()) {
        // The object returned last is taken first. It comes back with whatever its last use left
        // on it, so a renderer should set each property it varies, not only those that differ from
        // the default.
        UiObjectPtr o = std::move(it->second.back());
        it->second.pop_back();
        return o;
    }
    UiObjectPtr o = UiPackage::createObjectFromUrl(key);
    if (!o)
        engine::logf("UI list \"{}\": cannot make an item of {}", name(), key);
    return o;
}

void UiList::returnToPool(UiObjectPtr item) {
    if (!item || item->isDisposed())
        return;
    item->removeFromParent();
    const UiPackageItem* pi = item->packageItem();
    // The key is rebuilt from the package item rather than remembered, so an object that was added
    // by other means can be pooled too.
    const std::string key =
        pi ? UiPackage::normalizeUrl(UiPackage::getItemUrl(pi->packageName, pi->name)) : "";
    if (key.empty()) {
        item->dispose(); // made in code: nothing to reuse it for
        return;
    }
    pool_[key].push_back(std::move(item));
}

UiObject* UiList::addItemFromPool(std::string_view url) {
    UiObjectPtr o = getFromPool(url);
    return o ? addChild(std::move(o)) : nullptr;
}

void UiList::removeChildToPool(UiObject* item) {
    UiObjectPtr o = removeChild(item);
    if (o)
        returnToPool(std::move(o));
}

void UiList::removeChildrenToPool() {
    batch_ = true;
    // Removing from the end keeps the indices of the remaining children unchanged, and batch_
    // saves a layout per removal.
    while (numChildren() > 0)
        removeChildToPool(getChildAt(numChildren() - 1));
    batch_ = false;
    refreshLayout();
}

size_t UiList::poolSize() const {
    size_t n = 0;
    for (const auto& [k, v] : pool_)
        n += v.size();
    return n;
}

// Switching the mode empties the list into the pool and resets the virtual count, so the number of
// items has to be set again afterwards.
void UiList::setVirtual(bool on) {
    if (on == virtual_)
        return;
    virtualCount_ = 0; // first: the removal below lays the (then empty) list out
    virtualFirst_ = 0;
    virtualShown_.clear();
    removeChildrenToPool();
    virtual_ = on;
    refreshLayout();
}

UiObject* UiList::itemAt(int index) const {
    if (!virtual_)
        return index >= 0 && index < int(numChildren()) ? getChildAt(size_t(index)) : nullptr;
    // Children stand for consecutive items from virtualFirst_ on: with virtualFirst_ at 10, item
    // 12 is child 2. An item outside that stretch has no object and gives null.
    const int child = index - virtualFirst_;
    return index >= 0 && index < virtualCount_ && child >= 0 && child < int(numChildren())
               ? getChildAt(size_t(child))
               : nullptr;
}

int UiList::childIndexToItemIndex(int childIndex) const {
    if (childIndex < 0 || childIndex >= int(numChildren()))
        return -1;
    return virtual_ ? virtualFirst_ + childIndex : childIndex;
}

// Distance between the starts of neighbouring items, which are assumed to be of one size: height
// 40 with a gap of 5 gives 45.
float UiList::virtualStep() const {
    return virtualVertical() ? virtualItemSize_.y + lineGap_ : virtualItemSize_.x + columnGap_;
}

void UiList::layoutVirtual() {
    // Setting the content size or changing children can lead back here through the scroll listener
    // or refreshLayout; the nested call is dropped and the outer one finishes the work.
    if (virtualBusy_ || isDisposed())
        return;
    virtualBusy_ = true;
    const bool vertical = virtualVertical();
    // The item size is measured once, from a default item that goes straight back to the pool and
    // is then reused for the first child.
    if (virtualItemSize_ == glm::vec2(0.0f) && virtualCount_ > 0) {
        if (UiObjectPtr probe = getFromPool()) {
            virtualItemSize_ = probe->size();
            returnToPool(std::move(probe));
        }
    }
    const float step = virtualStep();
    const float gap = vertical ? lineGap_ : columnGap_;
    // The last item has no gap after it: 10 items with a step of 45 and a gap of 5 take 445.
    content_ = virtualCount_ == 0 || step <= 0.0f
                   ? glm::vec2(0.0f)
                   : (vertical ? glm::vec2(virtualItemSize_.x, virtualCount_ * step - gap)
                               : glm::vec2(virtualCount_ * step - gap, virtualItemSize_.y));
    UiScrollPane* pane = scrollPane();
    if (pane) {
        ensureScrollPane();
        pane->setContentSize(content_);
        // Remembering the pane keeps repeated layouts from adding another scroll listener each
        // time.
        if (pane != virtualPane_) {
            virtualPane_ = pane;
            pane->onScroll([this] { layoutVirtual(); });
        }
    }
    // The items in view, and one beyond each edge so that nothing pops in while scrolling.
    int first = 0, last = virtualCount_ - 1;
    // With a step of 45, a position of 100 and a view of 200, first is floor(2.2) - 1 = 1 and last
    // is ceil(6.7) = 7. The clamps hold both within the items when the pane is pulled past its
    // ends.
    if (step > 0.0f && virtualCount_ > 0) {
        const float pos = pane ? (vertical ? pane->posY() : pane->posX()) : 0.0f;
        const float view = vertical ? height() : width();
        first = std::clamp(int(std::floor(pos / step)) - 1, 0, virtualCount_ - 1);
        last = std::clamp(int(std::ceil((pos + view) / step)), first, virtualCount_ - 1);
    }
    const int wanted = virtualCount_ == 0 ? 0 : last - first + 1;
    batch_ = true;
    while (int(numChildren()) > wanted)
        removeChildToPool(getChildAt(numChildren() - 1));
    while (int(numChildren()) < wanted)
        if (!addItemFromPool()) {
            engine::logf("UI list \"{}\": no item to add (default item \"{}\")", name(), defaultItem_);
            // Without this exit a default item that cannot be made would keep the loop running
            // forever.
            break;
        }
    batch_ = false;
    virtualFirst_ = first;
    // Slots match children by position, and children were added or removed at the end, so resizing
    // keeps the pairs intact. New slots get -1, which no item index equals, and so are rendered
    // below.
    virtualShown_.resize(numChildren(), -1);
    for (size_t i = 0; i < numChildren(); ++i) {
        const int index = first + int(i);
        // An owning pointer, so the item outlives a renderer that removes it from the list.
        UiObjectPtr item = children()[i];
        placeTopLeft(*item, vertical ? glm::vec2(0.0f, index * step) : glm::vec2(index * step, 0.0f));
        // Scrolling within the same first item ends here without rendering. Once first changes,
        // each slot stands for another item and is rendered again.
        if (virtualShown_[i] == index)
            continue;
        virtualShown_[i] = index;
        // A reused button may still look selected from the item it showed before.
        if (auto* b = item->as<UiButton>())
            b->setSelected(index == selected_);
        if (renderer_) {
            try {
                renderer_(index, *item);
            } catch (const std::exception& e) {
                engine::logf("Exception in the item renderer of list \"{}\": {}", name(), e.what());
            }
            if (isDisposed())
                return;
        }
    }
    virtualBusy_ = false;
}

void UiList::setNumItems(int count) {
    count = std::max(0, count);
    if (virtual_) {
        virtualCount_ = count;
        // A selection past the new end is dropped rather than moved to the last item.
        if (selected_ >= count)
            selected_ = -1;
        std::fill(virtualShown_.begin(), virtualShown_.end(), -1); // every object renders again
        layoutVirtual();
        return;
    }
    batch_ = true;
    while (int(numChildren()) > count)
        removeChildToPool(getChildAt(numChildren() - 1));
    while (int(numChildren()) < count) {
        if (!addItemFromPool()) {
            engine::logf("UI list \"{}\": no item to add (default item \"{}\")", name(), defaultItem_);
            break;
        }
    }
    batch_ = false;
    // refreshItems returns at once when no renderer is set, so the layout call after it is still
    // needed.
    refreshItems();
    refreshLayout();
}

void UiList::refreshItems() {
    if (!renderer_)
        return;
    if (virtual_) {
        std::fill(virtualShown_.begin(), virtualShown_.end(), -1);
        layoutVirtual();
        return;
    }
    for (size_t i = 0; i < numChildren(); ++i) {
        UiObjectPtr item = children()[i];
        try {
            renderer_(int(i), *item);
        } catch (const std::exception& e) {
            engine::logf("Exception in the item renderer of list \"{}\": {}", name(), e.what());
        }
        // The renderer may dispose the list, after which its children must not be walked any
        // further.
        if (isDisposed())
            return;
    }
    refreshLayout(); // the renderer may have resized items
}

void UiList::setSelectedIndex(int index) {
    // Anything out of range clears the selection. No child has item index -1, so the loop then
    // deselects each button.
    if (index < -1 || index >= numItems())
        index = -1;
    selected_ = index;
    // In a virtual list only the buttons in view are updated here; the others get their state from
    // layoutVirtual when they scroll in.
    for (size_t i = 0; i < numChildren(); ++i)
        if (auto* b = getChildAt(i)->as<UiButton>())
            b->setSelected(childIndexToItemIndex(int(i)) == index);
}

ListenerId UiList::onClickItem(std::function<void(UiObject& item)> listener) {
    if (!listener)
        return 0;
    clickItem_.push_back({nextClickId_, std::move(listener)});
    return nextClickId_++;
}

bool UiList::removeClickItemListener(ListenerId id) {
    auto it =
        std::find_if(clickItem_.begin(), clickItem_.end(), [id](const ClickItem& c) { return c.id == id; });
    if (it == clickItem_.end())
        return false;
    clickItem_.erase(it);
    return true;
}

void UiList::handlePointer(PointerPhase phase, UiPointerEvent& event) {
    if (phase != PointerPhase::Click)
        return;
    UiObject* item = event.target;
    // The target may lie deep inside an item, such as its title, so this climbs to the direct
    // child of the list. A click on the list's own background climbs past the root and ends as
    // null.
    while (item && item->parent() != this)
        item = item->parent();
    if (!item)
        return;
    // Keeps the item alive while listeners run, even if one of them removes it.
    UiObjectPtr hold = item->weak_from_this().lock();
    // Selecting before the listeners run lets them read the new selection.
    if (selection_ == UiListSelection::Single)
        setSelectedIndex(childIndexToItemIndex(getChildIndex(item)));
    // The size and both disposed states are read again each round, because a listener may add or
    // remove listeners or dispose the list or the item.
    for (size_t i = 0; i < clickItem_.size() && !isDisposed() && !item->isDisposed(); ++i) {
        // A copy, so that a listener removing itself does not destroy the function being run.
        auto fn = clickItem_[i].fn;
        try {
            fn(*item);
        } catch (const std::exception& e) {
            engine::logf("Exception in an item-click listener of list \"{}\": {}", name(), e.what());
        }
    }
}

void UiList::onChildrenChanged() {
    if (selected_ >= numItems())
        selected_ = -1;
    if (!batch_)
        refreshLayout();
}

void UiList::onSizeChanged(glm::vec2 oldSize) {
    UiComponent::onSizeChanged(oldSize);
    refreshLayout();
}

void UiList::ensureScrollPane() {
    UiScrollPane* pane = scrollPane();
    if (!pane)
        return;
    const bool vertical = pane->direction() == UiScrollDirection::Vertical;
    // The pane calls this back for the starts of items, so they reflect the layout at that moment.
    // A virtual list computes them from the step (0, 45, 90, ...), since most items may have no
    // object to ask.
    pane->setSnapSource([this, vertical](std::vector<float>& starts) {
        if (virtual_) {
            const float step = virtualStep();
            for (int i = 0; i < virtualCount_ && step > 0.0f; ++i)
                starts.push_back(float(i) * step);
            return;
        }
        for (const auto& c : children())
            if (c->shown())
                starts.push_back(vertical ? topLeftOf(*c).y : topLeftOf(*c).x);
    });
}

void UiList::refreshLayout() {
    if (isDisposed())
        return;
    if (virtual_ && layout_ != UiListLayout::FlowHorizontal && layout_ != UiListLayout::FlowVertical) {
        layoutVirtual();
        return;
    }
    glm::vec2 extent(0.0f);
    const glm::vec2 view = size();
    float x = 0.0f, y = 0.0f, lineSize = 0.0f;
    int inLine = 0;
    for (const auto& c : children()) {
        // Hidden items take no room, and the ones after them close up.
        if (!c->visible())
            continue;
        const glm::vec2 s = c->size();
        switch (layout_) {
        case UiListLayout::Column:
            placeTopLeft(*c, {0.0f, y});
            // The extent is taken before the gap is added, so no gap trails the last item.
            extent = glm::max(extent, glm::vec2(s.x, y + s.y));
            y += s.y + lineGap_;
            break;
        case UiListLayout::Row:
            placeTopLeft(*c, {x, 0.0f});
            extent = glm::max(extent, glm::vec2(x + s.x, s.y));
            x += s.x + columnGap_;
            break;
        case UiListLayout::FlowHorizontal: {
            // In a view 100 wide, items of 40 with a gap of 10 start at 0 and 50; the third would
            // end at 140 and wraps. Requiring inLine > 0 lets an item wider than the view stay
            // alone on its line instead of leaving an empty line before it.
            const bool full =
                lineItemCount_ > 0 ? inLine >= lineItemCount_ : (inLine > 0 && x + s.x > view.x);
            if (full) {
                // The next line starts below the tallest item of this one.
                y += lineSize + lineGap_;
                x = 0.0f;
                lineSize = 0.0f;
                inLine = 0;
            }
            placeTopLeft(*c, {x, y});
            extent = glm::max(extent, glm::vec2(x + s.x, y + s.y));
            x += s.x + columnGap_;
            lineSize = std::max(lineSize, s.y);
            ++inLine;
            break;
        }
        case UiListLayout::FlowVertical: {
            // The same rule with the axes swapped: lineItemCount_ is now the number of items per
            // column, and the widest item sets the column's width.
            const bool full =
                lineItemCount_ > 0 ? inLine >= lineItemCount_ : (inLine > 0 && y + s.y > view.y);
            if (full) {
                x += lineSize + columnGap_;
                y = 0.0f;
                lineSize = 0.0f;
                inLine = 0;
            }
            placeTopLeft(*c, {x, y});
            extent = glm::max(extent, glm::vec2(x + s.x, y + s.y));
            y += s.y + lineGap_;
            lineSize = std::max(lineSize, s.x);
            ++inLine;
            break;
        }
        }
    }
    content_ = extent;
    if (UiScrollPane* pane = scrollPane()) {
        ensureScrollPane();
        pane->setContentSize(content_);
    }
}

void UiList::scrollToView(int index, bool animated, bool setFirst) {
    UiScrollPane* pane = scrollPane();
    if (virtual_) {
        if (!pane || index < 0 || index >= virtualCount_)
            return;
        // The place is computed from the index, because an item out of view has no object to
        // measure.
        const float at = float(index) * virtualStep();
        pane->scrollToView(virtualVertical() ? glm::vec2(0.0f, at) : glm::vec2(at, 0.0f), virtualItemSize_,
                           animated, setFirst);
        return;
    }
    UiObject* item = index >= 0 ? getChildAt(size_t(index)) : nullptr;
    if (!pane || !item)
        return;
    pane->scrollToView(topLeftOf(*item), item->size(), animated, setFirst);
}

int UiList::getFirstChildInView() const {
    if (virtual_) {
        if (virtualCount_ == 0)
            return -1;
        const UiScrollPane* pane = scrollPane();
        const bool vertical = virtualVertical();
        const float pos = pane ? (vertical ? pane->posY() : pane->posX()) : 0.0f;
        const float size = vertical ? virtualItemSize_.y : virtualItemSize_.x;
        const float step = virtualStep();
        // Otherwise, with items of 40, a step of 45 and a position of 90, floor(50.5 / 45) + 1 =
        // 2, the item starting at 90.
        if (step <= 0.0f)
            return 0;
        // The first item whose end lies beyond the view's leading edge.
        return std::clamp(int(std::floor((pos + 0.5f - size) / step)) + 1, 0, virtualCount_ - 1);
    }
    if (numChildren() == 0)
        return -1;
    UiScrollPane* pane = scrollPane();
    if (!pane)
        return 0;
    const bool vertical = pane->direction() != UiScrollDirection::Horizontal;
    const float pos = vertical ? pane->posY() : pane->posX();
    for (size_t i = 0; i < numChildren(); ++i) {
        const UiObject* c = getChildAt(i);
        if (!c->visible())
            continue;
        const glm::vec2 tl = topLeftOf(*c);
        const float end = vertical ? tl.y + c->height() : tl.x + c->width();
        // The half unit counts an item as passed when only a sliver of it is left, which absorbs
        // rounding in the scroll position.
        if (end > pos + 0.5f)
            return int(i);
    }
    // Scrolled beyond the end of each visible item, the last child is the answer.
    return int(numChildren()) - 1;
}

} // namespace uikit
