// A list: a component whose children are items laid out in a column, a row, or a grid that fills
// rows left to right (FlowHorizontal) or columns top to bottom (FlowVertical), with gaps between
// lines and columns. Items come from the list's default item URL (or any URL) through a pool, so
// that items removed are reused. setNumItems(n) makes the list hold n items and calls the item
// renderer for each (index, item); the program fills them there. Clicking an item selects it (in
// Single mode) and calls the item-click listeners. With overflow Scroll the list scrolls by drag
// (see UiScrollPane) and can snap to items.
//
// Every item is made, unless the list is virtual (setVirtual): then it holds numItems() items but
// makes objects only for those in view (and one beyond each edge), all of the default item's
// size, placed at their index along a Column or Row layout; scrolling hands the objects that
// leave the view to the items that come into it and calls the item renderer for them. In a
// virtual list the indices of setNumItems, the renderer, scrollToView, getFirstChildInView,
// itemAt and the selection are item indices; childIndexToItemIndex translates a child's.
#pragma once

#include "uikit/UiComponent.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace uikit {

enum class UiListLayout { Column, Row, FlowHorizontal, FlowVertical };
enum class UiListSelection { None, Single };

class UiList : public UiComponent {
public:
    using ItemRenderer = std::function<void(int index, UiObject& item)>;

    UiList();

    [[nodiscard]] const std::string& defaultItem() const { return defaultItem_; }
    void setDefaultItem(std::string url) { defaultItem_ = std::move(url); }
    [[nodiscard]] UiListLayout layout() const { return layout_; }
    void setLayout(UiListLayout layout);
    [[nodiscard]] float lineGap() const { return lineGap_; }
    void setLineGap(float gap);
    [[nodiscard]] float columnGap() const { return columnGap_; }
    void setColumnGap(float gap);
    // Items per line of a flow layout (0: as many as fit the list's width or height).
    [[nodiscard]] int lineItemCount() const { return lineItemCount_; }
    void setLineItemCount(int count);

    // --- items ---
    void setItemRenderer(ItemRenderer renderer) { renderer_ = std::move(renderer); }
    [[nodiscard]] int numItems() const { return virtual_ ? virtualCount_ : int(numChildren()); }
    // Virtual: objects only for the items in view (see above). Flow layouts are not virtual. Turning
    // it on or off empties the list.
    void setVirtual(bool on);
    [[nodiscard]] bool isVirtual() const { return virtual_; }
    // The object that shows item `index` (in a virtual list: null while it is out of view).
    [[nodiscard]] UiObject* itemAt(int index) const;
    // The item a child shows (the child's index in a list that is not virtual); -1 for none.
    [[nodiscard]] int childIndexToItemIndex(int childIndex) const;
    // Adds or removes items (from the end, to the pool) until there are `count`, then calls the
    // item renderer for every item. Needs a default item when it must add.
    void setNumItems(int count);
    // An item of `url` (the default item when empty) from the pool, or newly built; null when the
    // URL builds nothing. Not added.
    [[nodiscard]] UiObjectPtr getFromPool(std::string_view url = {});
    void returnToPool(UiObjectPtr item);
    // getFromPool + addChild.
    UiObject* addItemFromPool(std::string_view url = {});
    void removeChildToPool(UiObject* item);
    void removeChildrenToPool();
    [[nodiscard]] size_t poolSize() const;
    // Calls the item renderer for every item again.
    void refreshItems();

    // --- selection and clicks ---
    [[nodiscard]] UiListSelection selectionMode() const { return selection_; }
    void setSelectionMode(UiListSelection mode) { selection_ = mode; }
    // -1 when none.
    [[nodiscard]] int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    ListenerId onClickItem(std::function<void(UiObject& item)> listener);
    bool removeClickItemListener(ListenerId id);

    // --- layout and scrolling ---
    // Places the items now (the list does it whenever items or settings change; call it after
    // resizing items from outside).
    void refreshLayout();
    // The size of the laid-out items with their gaps.
    [[nodiscard]] glm::vec2 contentSize() const { return content_; }
    // Scrolls item `index` into view (first in view with setFirst).
    void scrollToView(int index, bool animated = false, bool setFirst = false);
    // The first item at least partly in view, or -1 without items.
    [[nodiscard]] int getFirstChildInView() const;

protected:
    void onChildrenChanged() override;
    void onSizeChanged(glm::vec2 oldSize) override;
    void handlePointer(PointerPhase phase, UiPointerEvent& event) override;

private:
    void ensureScrollPane();
    // The virtual list's objects for the items in view, placed and rendered.
    void layoutVirtual();
    [[nodiscard]] float virtualStep() const; // item size plus gap along the layout
    [[nodiscard]] bool virtualVertical() const { return layout_ != UiListLayout::Row; }
    [[nodiscard]] std::string resolveUrl(std::string_view url) const;

    std::string defaultItem_;
    UiListLayout layout_ = UiListLayout::Column;
    float lineGap_ = 0.0f;
    float columnGap_ = 0.0f;
    int lineItemCount_ = 0;
    ItemRenderer renderer_;
    std::map<std::string, std::vector<UiObjectPtr>, std::less<>> pool_;
    UiListSelection selection_ = UiListSelection::Single;
    int selected_ = -1;
    struct ClickItem {
        ListenerId id;
        std::function<void(UiObject&)> fn;
    };
    std::vector<ClickItem> clickItem_;
    ListenerId nextClickId_ = 1;
    glm::vec2 content_{0.0f};
    bool batch_ = false; // many children change: lay out once at the end
    bool virtual_ = false;
    int virtualCount_ = 0;
    int virtualFirst_ = 0;                // the item the first child shows
    std::vector<int> virtualShown_;       // the item each child was last rendered for
    glm::vec2 virtualItemSize_{0.0f};     // the default item's size
    UiScrollPane* virtualPane_ = nullptr; // the pane whose scrolling moves the objects
    bool virtualBusy_ = false;
};

} // namespace uikit
