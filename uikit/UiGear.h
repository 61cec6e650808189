// A gear ties one property of an object to the pages of a controller of its parent: shown only on
// some pages (Display), or a position, size, alpha, text or icon per page (pages without a value
// use the object's value as built, its default).
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>

namespace uikit {

class UiController;
class UiObject;

enum class UiGearKind { Display, XY, Size, Alpha, Text, Icon };

struct UiGearValue {
    glm::vec2 vec{0.0f}; // XY, Size
    float number = 0.0f; // Alpha
    std::string text;    // Text, Icon
};

class UiGear {
public:
    // Does not own `controller`; the gear only compares it (the owner's controllers outlive the
    // use).
    UiGear(UiGearKind kind, const UiController* controller);
    UiGear(const UiGear&) = delete;
    UiGear& operator=(const UiGear&) = delete;

    [[nodiscard]] UiGearKind kind() const { return kind_; }
    [[nodiscard]] const UiController* controller() const { return controller_; }

    // Display: the pages on which the object is shown (none: every page).
    void addVisiblePage(int page) { visiblePages_.insert(page); }
    // The other kinds: the value on `page`, and the value of every other page.
    void setValue(int page, UiGearValue value) { values_[page] = std::move(value); }
    void setDefault(UiGearValue value) { default_ = std::move(value); }

    // Brings `target` to the state of page `page`.
    void apply(UiObject& target, int page) const;

private:
    UiGearKind kind_;
    const UiController* controller_;
    std::set<int> visiblePages_;
    std::map<int, UiGearValue> values_;
    UiGearValue default_;
};

} // namespace uikit
