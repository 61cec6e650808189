/*
 * Builds a font table from JSON, all or nothing. load() reads the file and passes its text to
 * parse(), which fills a local table and moves it into the result only after every check has
 * passed. The first problem ends parsing with an error and no value, so lookups can rely on
 * "default" being there.
 */
#include "engine/text/FontTable.h"

#include "engine/util/Json.h"

#include <fstream>
#include <sstream>

namespace engine {

FontTable::Load FontTable::parse(std::string_view text, std::string_view source) {
    Load out;
    JsonParse parsed = parseJson(text, source);
    if (!parsed.value) {
        out.error = parsed.error;
        return out;
    }
    const nlohmann::json& json = *parsed.value;
    const std::string where(source);
    if (!json.is_object()) {
        out.error = where + ": the font table must be an object of name -> list of font files";
        return out;
    }
    FontTable table;
    for (const auto& [name, files] : json.items()) {
        if (!files.is_array() || files.empty()) {
            out.error = where + ": /" + name + ": must be a non-empty list of font files";
            return out;
        }
        std::vector<std::string> list;
        for (size_t i = 0; i < files.size(); ++i) {
            if (!files[i].is_string() || files[i].get_ref<const std::string&>().empty()) {
                // The path in the message counts from zero: a number or empty string as the second
                // file of "DIN-Medium" gives "/DIN-Medium/1".
                out.error = where + ": /" + name + "/" + std::to_string(i) + ": must be a file path";
                return out;
            }
            list.push_back(files[i].get<std::string>());
        }
        table.entries_.emplace(name, std::move(list));
    }
    // filesFor() depends on this check.
    if (!table.has("default")) {
        out.error = where + ": the font table has no \"default\" entry";
        return out;
    }
    out.value = std::move(table);
    return out;
}

FontTable::Load FontTable::load(const std::filesystem::path& file) {
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Load out;
        out.error = file.string() + ": cannot read the font table";
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

const std::vector<std::string>& FontTable::filesFor(std::string_view name) const {
    if (auto it = entries_.find(name); it != entries_.end())
        return it->second;
    // Dereferenced without a test, because parse() rejects a table that lacks this entry.
    return entries_.find("default")->second;
}

bool FontTable::has(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

} // namespace engine
