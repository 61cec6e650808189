/*
 * Keeps one process-wide table of translated texts, parsed from XML and looked up by a joined key.
 * setSource() builds a complete new table before it replaces the old one, and find() hands out
 * pointers into the current table. Such a pointer therefore lasts only until the next setSource()
 * or clear().
 */
#include "uikit/UiTranslation.h"

#include "engine/core/StaticState.h"
#include "engine/util/Json.h"

#include <fmt/format.h>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>

namespace uikit {
namespace {

std::unordered_map<std::string, std::string>& entries() {
    static std::unordered_map<std::string, std::string> e;
    return e;
}

engine::StaticState::Registrar gReset{[] { UiTranslation::clear(); }};

} // namespace

std::string UiTranslation::setSource(std::string_view xml, std::string_view source) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        const engine::TextPosition pos =
            engine::positionOf(xml, size_t(std::max<ptrdiff_t>(0, parsed.offset)));
        return fmt::format("{}:{}:{}: {}", source, pos.line, pos.column, parsed.description());
    }
    std::unordered_map<std::string, std::string> next;
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node s = root.child("string"); s; s = s.next_sibling("string")) {
        const char* name = s.attribute("name").value();
        // A missing name attribute also reads as "" in pugixml, so those entries are skipped too.
        if (*name == '\0')
            continue;
        next[name] = s.text().get(); // a later entry of the same name wins
    }
    entries() = std::move(next);
    return {};
}

void UiTranslation::clear() {
    entries().clear();
}

const std::string* UiTranslation::find(std::string_view itemId, std::string_view elementId) {
    auto& e = entries();
    if (e.empty())
        return nullptr;
    std::string key;
    key.reserve(itemId.size() + 1 + elementId.size());
    // "MainUI" and "txtTitle" give "MainUI-txtTitle"; the element id may itself hold a dash, as in
    // "lstMenu-0".
    key.append(itemId).append("-").append(elementId);
    auto it = e.find(key);
    return it == e.end() ? nullptr : &it->second;
}

size_t UiTranslation::size() {
    return entries().size();
}

} // namespace uikit
