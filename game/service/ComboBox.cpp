/*
 * Keeps titles, values and a chosen index in step with a head, a popup and its list. Taps on the
 * head toggle the popup, which is refilled from the titles each time it is shown; taps on an item
 * go through set_selectedIndex() and then onChanged. Titles must be set before an index or value
 * is chosen, because the index is checked against them.
 */
#include "game/service/ComboBox.h"

#include "uikit/UiComponent.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <utility>

namespace Tankorb {

namespace {
// The popup's frame around its list (see ComboBox_popup.json): the list's inset on each side.
constexpr float POPUP_PADDING = 8.0f;
} // namespace

ComboBox::ComboBox(uikit::UiObject* obj_) : BaseComponent(obj_) {
    title_ = GetChild("title");
    popup_ = GetChild("popup");
    uikit::UiObject* list = GetChild("popup/list");
    list_ = list ? list->as<uikit::UiList>() : nullptr;
    if (uikit::UiObject* head = GetChild("head"))
        head->onClick([this] { togglePopup(); });
    if (list_)
        list_->onClickItem([this](uikit::UiObject& item) { onClickItem(item); });
    showPopup(false);
}

void ComboBox::set_items(std::vector<std::string> titles) {
    items_ = std::move(titles);
    // The choice is kept by position: index 2 is dropped when only two titles arrive, while index
    // 1 stays and shows the new second title.
    if (selected_ >= static_cast<int>(items_.size()))
        selected_ = -1;
    refreshTitle();
    if (isPopupShown())
        showPopup(true);
}

void ComboBox::set_values(std::vector<std::string> values) {
    values_ = std::move(values);
}

void ComboBox::set_selectedIndex(int index) {
    selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    refreshTitle();
    if (list_)
        list_->setSelectedIndex(selected_);
}

std::string ComboBox::value() const {
    // There may be fewer values than titles: index 2 with two values gives an empty string.
    if (selected_ < 0 || selected_ >= static_cast<int>(values_.size()))
        return {};
    return values_[static_cast<size_t>(selected_)];
}

void ComboBox::set_value(std::string_view value) {
    auto it = std::find(values_.begin(), values_.end(), value);
    set_selectedIndex(it == values_.end() ? -1 : static_cast<int>(it - values_.begin()));
}

bool ComboBox::isPopupShown() const {
    return popup_ && popup_->visible();
}

void ComboBox::refreshTitle() {
    if (title_)
        title_->setText(selected_ >= 0 ? items_[static_cast<size_t>(selected_)] : std::string());
}

void ComboBox::togglePopup() {
    showPopup(!isPopupShown());
}

void ComboBox::showPopup(bool show) {
    if (!popup_)
        return;
    if (show && list_) {
        list_->setItemRenderer(
            [this](int index, uikit::UiObject& item) { item.setText(items_[static_cast<size_t>(index)]); });
        list_->setNumItems(static_cast<int>(items_.size()));
        list_->setSelectedIndex(selected_);
        // The popup is as tall as its items; the list and the frame follow its size.
        const float listHeight = list_->contentSize().y;
        // A content height of 120 makes the popup 120 + 2 * 8 = 136 high.
        popup_->setHeight(listHeight + 2.0f * POPUP_PADDING);
        // Drawn above whatever the parent holds after the combo box.
        if (uikit::UiComponent* parent = obj ? obj->parent() : nullptr)
            parent->setChildIndex(obj, parent->numChildren() - 1);
    }
    popup_->setVisible(show);
}

void ComboBox::onClickItem(uikit::UiObject& item) {
    const int index = list_ ? list_->getChildIndex(&item) : -1;
    showPopup(false);
    // Tapping the item already chosen only closes the popup.
    if (index < 0 || index == selected_)
        return;
    // Chosen before onChanged runs, so the handler reads the new index and value.
    set_selectedIndex(index);
    if (onChanged)
        onChanged();
}

} // namespace Tankorb
