/*
 * Turns one key element into a map from language code to text, flattening nested elements into
 * plain character data. Lookups return a copy, and an empty string stands for a missing language,
 * so callers cannot tell it from an empty text.
 */
#include "game/i18n/LanguageString.h"

#include "game/i18n/Languages.h"

#include <pugixml.hpp>

namespace Tankorb {
namespace {
// All character data below `node` in document order (the element's inner text).
void appendInnerText(const pugi::xml_node& node, std::string& out) {
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            out += child.value();
            break;
        case pugi::node_element:
            // Recursing in place keeps document order: text "a", an element holding "b", then text
            // "c" gives "abc".
            appendInnerText(child, out);
            break;
        default:
            break;
        }
    }
}
} // namespace

LanguageString::LanguageString(const pugi::xml_node& node) {
    for (const pugi::xml_node& lang : node.children()) {
        if (lang.type() != pugi::node_element)
            continue;
        std::string text;
        appendInnerText(lang, text);
        // When a language appears twice under one key, the later element wins.
        lans.insert_or_assign(lang.name(), std::move(text));
    }
}

std::string LanguageString::languageString() const {
    return Get(Languages::currLang());
}

std::string LanguageString::Get(std::string_view lang) const {
    auto it = lans.find(lang);
    return it == lans.end() ? std::string() : it->second;
}

} // namespace Tankorb
