// The texts of one game-strings key in every language: language code -> text.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace Tankorb {

class LanguageString {
public:
    LanguageString() = default;
    // From a key element: each child element is one language, named by its code, and its
    // inner text (every text below it, in document order) is the string.
    explicit LanguageString(const pugi::xml_node& node);

    std::map<std::string, std::string, std::less<>> lans;

    // The text of the current language (Languages::currLang()), or "" when it has none.
    [[nodiscard]] std::string languageString() const;
    // The text of `lang`, or "".
    [[nodiscard]] std::string Get(std::string_view lang) const;
};

} // namespace Tankorb
