// The source of translated UI texts. Components built after setSource() take the texts of their
// elements from it: the builder looks up "<component item id>-<element id>" for a text element
// and for the title of a label or button element (and "<item id>-<list id>-<n>" for the title of
// the n-th static item of a list). A text without an entry keeps the package's text. The source
// is an XML document of this form (the root's name is not used):
//
//   <resources>
//     <string name="MainUI-txtTitle">Tankorb</string>
//     <string name="MainUI-btnStart">Start</string>
//   </resources>
//
// Process-wide; reset with engine::StaticState. Objects already built keep their texts.
#pragma once

#include <string>
#include <string_view>

namespace uikit {

class UiTranslation {
public:
    // Replaces the source with `xml`. Returns "" on success; on malformed XML the error
    // "<source>:<line>:<column>: <what>" and the previous source stays in force.
    static std::string setSource(std::string_view xml, std::string_view source = "UI strings");
    // Removes every entry.
    static void clear();
    // The entry for an element of a component item, or null.
    [[nodiscard]] static const std::string* find(std::string_view itemId, std::string_view elementId);
    [[nodiscard]] static size_t size();
};

} // namespace uikit
