// The two encodings of the cash-server protocol: the MD5 digest that signs requests and answers,
// and the Base64 text that wraps a request's JSON body. The texts of this program are UTF-8
// already, so "UTF-8" is the one encoding name these accept.
#pragma once

#include <string>
#include <string_view>

namespace Tankorb {

class Encoder {
public:
    Encoder() = delete;

    // MD5 of the bytes of `code` in the encoding `code_type` ("UTF-8", compared without regard
    // to case; "UTF8" too), as 32 lower-case hexadecimal digits. "" for any other encoding name,
    // which no signature can then match.
    [[nodiscard]] static std::string EncodeMD5(std::string_view code, std::string_view code_type);
    // Standard Base64 (with "=" padding, no line breaks) of the bytes of `code` in the encoding
    // `code_type`; `code` unchanged when that encoding is not supported.
    [[nodiscard]] static std::string EncodeBase64(std::string_view code, std::string_view code_type);
};

} // namespace Tankorb
