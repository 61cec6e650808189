// The table that maps a font name used by the UI ("DIN-Medium") to the font files that draw it,
// in order of preference: a character the first file lacks is drawn by the next one that has it.
// It is read from a JSON object of name -> list of file paths, which must hold "default"; a name
// that is not in the table uses the "default" list.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontTable {
public:
    struct Load;

    // Parses the table; `source` names the file in error messages ("fonts.json:3:5: ...").
    [[nodiscard]] static Load parse(std::string_view text, std::string_view source);
    // Reads and parses `file`; a missing file is an error naming it.
    [[nodiscard]] static Load load(const std::filesystem::path& file);

    // The files for `name`, or the "default" list when the table has no such name.
    [[nodiscard]] const std::vector<std::string>& filesFor(std::string_view name) const;
    [[nodiscard]] bool has(std::string_view name) const;
    [[nodiscard]] const std::map<std::string, std::vector<std::string>, std::less<>>& entries() const {
        return entries_;
    }

private:
    FontTable() = default; // only made by parse(), so "default" is always present
    std::map<std::string, std::vector<std::string>, std::less<>> entries_;
};

struct FontTable::Load {
    std::optional<FontTable> value; // empty on error
    std::string error;              // names the file and, for malformed JSON, line:column
};

} // namespace engine
