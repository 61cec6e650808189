// A drop-down choice bound to the package component "ComboBox": a head that shows the chosen
// item's title ("title") and takes taps ("head"), and a popup ("popup") listing the items
// ("popup/list", items "ComboBox_item"). A tap on the head opens or closes the popup; a tap on an
// item chooses it, closes the popup and, when the choice changed, calls onChanged. The settings
// window's language choice is one.
//
// Items are titles, each with a value (the settings use "en" and "cn"); a missing value is "".
#pragma once

#include "game/ui/BaseComponent.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {
class UiList;
}

namespace Tankorb {

class ComboBox : public BaseComponent {
public:
    // Binds the component `obj` (kept alive until disposed); nothing reacts when it is null or
    // lacks the children named above.
    explicit ComboBox(uikit::UiObject* obj);

    void set_items(std::vector<std::string> titles);
    [[nodiscard]] const std::vector<std::string>& items() const { return items_; }
    void set_values(std::vector<std::string> values);
    [[nodiscard]] const std::vector<std::string>& values() const { return values_; }

    // -1 when nothing is chosen. Setting it from code does not call onChanged; an index out of
    // range chooses nothing.
    [[nodiscard]] int selectedIndex() const { return selected_; }
    void set_selectedIndex(int index);
    // The chosen item's value ("" when nothing is chosen); setting a value no item has chooses
    // nothing.
    [[nodiscard]] std::string value() const;
    void set_value(std::string_view value);

    [[nodiscard]] bool isPopupShown() const;

    // Called after the player chose an item other than the chosen one.
    std::function<void()> onChanged;

private:
    void refreshTitle();
    void togglePopup();
    void showPopup(bool show);
    void onClickItem(uikit::UiObject& item);

    std::vector<std::string> items_;
    std::vector<std::string> values_;
    int selected_ = -1;
    uikit::UiObject* title_ = nullptr;
    uikit::UiObject* popup_ = nullptr;
    uikit::UiList* list_ = nullptr;
};

} // namespace Tankorb
