/*
 * Applies the value a gear holds for a controller page to an object. Display gears decide
 * visibility from a set of pages; the other kinds look up a value and pass it to the setter of
 * their property.
 */
#include "uikit/UiGear.h"

#include "uikit/UiObject.h"

namespace uikit {

UiGear::UiGear(UiGearKind kind, const UiController* controller) : kind_(kind), controller_(controller) {}

void UiGear::apply(UiObject& target, int page) const {
    if (kind_ == UiGearKind::Display) {
        target.setGearVisible(visiblePages_.empty() || visiblePages_.count(page) > 0);
        return;
    }
    auto it = values_.find(page);
    // A page without its own entry takes default_, so leaving a page restores the built value.
    const UiGearValue& v = it != values_.end() ? it->second : default_;
    switch (kind_) {
    case UiGearKind::XY:
        target.setPosition(v.vec);
        break;
    case UiGearKind::Size:
        target.setSize(v.vec);
        break;
    case UiGearKind::Alpha:
        target.setAlpha(v.number);
        break;
    case UiGearKind::Text:
        target.setText(v.text);
        break;
    case UiGearKind::Icon:
        target.setIcon(v.text);
        break;
    case UiGearKind::Display:
        break;
    }
}

} // namespace uikit
