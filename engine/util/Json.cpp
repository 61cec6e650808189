#include "engine/util/Json.h"

#include <fmt/format.h>

namespace engine {

TextPosition positionOf(std::string_view text, size_t byteOffset) {
    TextPosition pos;
    size_t end = std::min(byteOffset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++pos.line;
            pos.column = 1;
        } else {
            ++pos.column;
        }
    }
    return pos;
}

JsonParse parseJson(std::string_view text, std::string_view source) {
    JsonParse result;
    try {
        result.value = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann reports the offset just past the offending byte.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        TextPosition pos = positionOf(text, offset);
        std::string what = e.what();
        // Keep only the human part: nlohmann writes "[json.exception.parse_error.101] parse error
        // at line N, column M: <reason>", and the position is already ours.
        if (auto column = what.find(", column "); column != std::string::npos) {
            if (auto colon = what.find(": ", column); colon != std::string::npos)
                what = what.substr(colon + 2);
        } else if (auto bracket = what.find("] "); bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        result.error = fmt::format("{}:{}:{}: {}", source, pos.line, pos.column, what);
    }
    return result;
}

} // namespace engine
