// MD5 digests and Base64 text over OpenSSL, as the cash-server protocol signs and wraps its
// messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Crypto {
public:
    Crypto() = delete;

    // MD5 of the bytes, as 32 lower-case hexadecimal digits.
    [[nodiscard]] static std::string md5Hex(std::string_view bytes);
    // Standard Base64 alphabet with "=" padding and no line breaks.
    [[nodiscard]] static std::string base64Encode(std::string_view bytes);
    // The bytes of canonical Base64 text (what base64Encode writes); empty for anything else:
    // characters outside the alphabet (whitespace included), a length that is not a multiple of
    // four, padding anywhere but at the end, or non-zero bits in the padded last group.
    [[nodiscard]] static std::optional<std::string> base64Decode(std::string_view text);
};

} // namespace engine
