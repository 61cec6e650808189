// Whether a text fits a text field's designed box: the text is laid out with the field's font,
// size, weight, line mode, spacing and markup at the field's size (no shrinking), against
// `room` when given (a box other than the field's own).
#pragma once

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <string_view>

namespace uikit {
class UiTextField;
}

namespace testsupport {

testing::AssertionResult FitsItsBox(const uikit::UiTextField& field, std::string_view text,
                                    glm::vec2 room = glm::vec2(0.0f));
// The same for a field looked up by the test; a missing field fails.
testing::AssertionResult FitsItsBox(const uikit::UiTextField* field, std::string_view text);

} // namespace testsupport
