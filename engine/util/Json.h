// JSON parsing with errors that name the file and the position ("assets/x.json:12:5: ...").
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonParse {
    std::optional<nlohmann::json> value; // empty on error
    std::string error;                   // "source:line:column: what" when value is empty
};

// Parses `text`; `source` names the file (or the asset path) in the error message.
[[nodiscard]] JsonParse parseJson(std::string_view text, std::string_view source);

// Line and column (both 1-based) of a byte offset into text.
struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};
[[nodiscard]] TextPosition positionOf(std::string_view text, size_t byteOffset);

} // namespace engine
