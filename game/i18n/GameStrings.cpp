/*
 * Parses the game's text resource into a table of keys, each holding its texts per language, and
 * answers lookups in the current language. Load finds the resource and hands its text to
 * LoadFromText, which replaces the whole table on success. The language is read at lookup, so
 * changing it needs no reload.
 */
#include "game/i18n/GameStrings.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "engine/util/Json.h"

#include <algorithm>
#include <fmt/format.h>
#include <pugixml.hpp>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetGameStrings{[] { GameStrings::Reset(); }};
} // namespace

std::optional<std::string> GameStrings::Load() {
    const engine::Resources& resources = engine::Engine::get().resources();
    const auto file = resources.resolveText(RESOURCE);
    const auto text = resources.loadText(RESOURCE);
    if (!file || !text) {
        return fmt::format("{}: the game strings are missing (no text asset \"{}\" under {})",
                           (resources.root() / RESOURCE).string(), RESOURCE, resources.root().string());
    }
    return LoadFromText(*text, file->string());
}

std::optional<std::string> GameStrings::LoadFromText(std::string_view text, std::string_view source) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // pugixml counts a missing root element as a failed parse, so this case must be taken before
    // the general error check. The table is emptied, not kept.
    if (result.status == pugi::status_no_document_element) {
        strings.clear();
        return std::nullopt;
    }
    if (!result) {
        // A negative offset would turn into a huge position when cast to size_t, hence the clamp
        // to 0.
        const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0));
        const engine::TextPosition at = engine::positionOf(text, offset);
        return fmt::format("{}:{}:{}: {}", source, at.line, at.column, result.description());
    }
    std::map<std::string, LanguageString, std::less<>> loaded;
    for (const pugi::xml_node& key : doc.document_element().children()) {
        if (key.type() != pugi::node_element)
            continue;
        // A repeated key replaces the earlier one as a whole: languages found only in the first
        // element are lost, not merged.
        loaded.insert_or_assign(key.name(), LanguageString(key));
    }
    strings = std::move(loaded);
    return std::nullopt;
}

std::string GameStrings::Get(std::string_view name) {
    auto it = strings.find(name);
    return it == strings.end() ? std::string() : it->second.languageString();
}

void GameStrings::Reset() {
    strings.clear();
}

} // namespace Tankorb
