// The markup of UI texts: a string is split into spans of one style each.
//   [color=#RRGGBB]...[/color]   (or #RRGGBBAA) colour
//   [b]...[/b]                   bold
//   [size=N]...[/size]           font size N (UI units)
//   [img]url[/img]               an inline picture: a package URL ("ui://Tankorb/diamond")
//   [br]                         a line break, like "\n"
// Tags nest; a closing tag ends the innermost open tag of its kind. A tag that is not one of
// these, malformed, or a closing tag with nothing open stays in the text as it is written.
#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {

struct UiTextStyle {
    std::string font;
    float size = 24.0f;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    bool bold = false;

    bool operator==(const UiTextStyle&) const = default;
};

struct UiTextSpan {
    std::string text; // the text (with "\n" line breaks), or the URL of an inline picture
    UiTextStyle style;
    bool image = false;
};

class UiTextMarkup {
public:
    [[nodiscard]] static std::vector<UiTextSpan> parse(std::string_view text, const UiTextStyle& base);
    // One span of `text` as it is, tags and all.
    [[nodiscard]] static std::vector<UiTextSpan> plain(std::string_view text, const UiTextStyle& base);
    // "#RRGGBB" or "#RRGGBBAA" (the "#" may be left out), or empty.
    [[nodiscard]] static std::optional<glm::vec4> parseColor(std::string_view text);
};

} // namespace uikit
