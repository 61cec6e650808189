/*
 * Measures a text in a throwaway copy of a field's settings and compares the result with a box,
 * leaving the real field unchanged.
 */
#include "support/TextFit.h"

#include "uikit/UiTextField.h"
#include "uikit/UiTextLayout.h"

namespace testsupport {

testing::AssertionResult FitsItsBox(const uikit::UiTextField& field, std::string_view text, glm::vec2 room) {
    uikit::UiTextField probe;
    probe.setFont(field.font());
    probe.setFontSize(field.fontSize());
    probe.setBold(field.bold());
    probe.setSingleLine(field.singleLine());
    probe.setLineSpacing(field.lineSpacing());
    probe.setMarkup(field.markup());
    probe.setSize(field.size());
    probe.setText(text);
    const glm::vec2 used = probe.layout().textSize();
    // Only the width decides: a room of {0, 40} is ignored and the field's own size is used. The
    // layout above keeps the field's size either way.
    const glm::vec2 box = room.x > 0.0f ? room : field.size();
    // Half a unit of slack absorbs rounding, so 100.5 still fits a width of 100.
    if (used.x <= box.x + 0.5f && used.y <= box.y + 0.5f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" needs " << used.x << " x " << used.y
                                       << " in a box of " << box.x << " x " << box.y;
}

testing::AssertionResult FitsItsBox(const uikit::UiTextField* field, std::string_view text) {
    if (!field)
        return testing::AssertionFailure() << "no text field for \"" << text << "\"";
    return FitsItsBox(*field, text);
}

} // namespace testsupport
