#include "game/cash/Encoder.h"

#include "engine/net/Crypto.h"

#include <cctype>

namespace Tankorb {
namespace {

// Strings of this program hold UTF-8 bytes, so UTF-8 needs no conversion.
bool isUtf8Name(std::string_view name) {
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "utf-8" || lower == "utf8";
}

} // namespace

std::string Encoder::EncodeMD5(std::string_view code, std::string_view code_type) {
    if (!isUtf8Name(code_type))
        return {};
    return engine::Crypto::md5Hex(code);
}

std::string Encoder::EncodeBase64(std::string_view code, std::string_view code_type) {
    if (!isUtf8Name(code_type))
        return std::string(code);
    return engine::Crypto::base64Encode(code);
}

} // namespace Tankorb
