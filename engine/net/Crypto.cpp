#include "engine/net/Crypto.h"

#include <openssl/evp.h>

#include <array>
#include <cassert>

namespace engine {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Index of a Base64 character in the alphabet, -1 for any other byte.
int base64Index(unsigned char c) {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (size_t i = 0; i < kAlphabet.size(); ++i) {
            t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
        }
        return t;
    }();
    return table[c];
}

} // namespace

std::string Crypto::md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const int ok = EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    assert(ok == 1 && length == 16);
    (void)ok;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

std::string Crypto::base64Encode(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) {
        return out;
    }
    // EVP_EncodeBlock writes one unbroken line with padding, plus a terminating NUL.
    std::string buffer(out.size() + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buffer.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    assert(written == static_cast<int>(out.size()));
    (void)written;
    buffer.resize(out.size());
    return buffer;
}

std::optional<std::string> Crypto::base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    if (text.empty()) {
        return std::string();
    }
    size_t padding = 0;
    if (text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    const size_t dataChars = text.size() - padding;
    for (size_t i = 0; i < dataChars; ++i) {
        if (base64Index(static_cast<unsigned char>(text[i])) < 0) {
            return std::nullopt; // includes a '=' before the end
        }
    }
    // The bits the padding leaves over in the last character must be zero (canonical form).
    if (padding > 0) {
        const int last = base64Index(static_cast<unsigned char>(text[dataChars - 1]));
        const int unusedMask = padding == 2 ? 0x0F : 0x03;
        if ((last & unusedMask) != 0) {
            return std::nullopt;
        }
    }
    // The text is checked; EVP_DecodeBlock decodes whole groups (padding as zero bytes).
    std::string out(text.size() / 4 * 3, '\0');
    const int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written != static_cast<int>(out.size())) {
        return std::nullopt;
    }
    out.resize(out.size() - padding);
    return out;
}

} // namespace engine
