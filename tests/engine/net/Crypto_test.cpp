/*
 * Checks the MD5 and Base64 functions against fixed vectors, then Base64 with inputs made to reach
 * its edges. Encoding must give one exact padded text, and decoding must return the original bytes
 * or an empty optional. The tests share no state and can run in any order.
 */
#include "engine/net/Crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Crypto;

TEST(CryptoTest, Md5MatchesRfc1321Vectors) {
    struct Case {
        // A std::string and not a C string, so that the case with a NUL inside keeps its full
        // length of three bytes.
        std::string input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // UTF-8 text is hashed as its bytes; a NUL inside the text counts.
        {"\xE4\xB8\xAD", "aed1dfbc31703955e64806b799b67645"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::md5Hex(c.input), c.hex) << c.input;
    }
}

TEST(CryptoTest, Base64MatchesRfc4648Vectors) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // The short inputs go through every padding form: "f" leaves one byte over and ends in "==",
    // "fo" leaves two and ends in "=", "foo" leaves none.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00\x3F", 4), "//4APw=="},
        {"{\"lsn\":\"u1\",\"appid\":\"a1\"}", "eyJsc24iOiJ1MSIsImFwcGlkIjoiYTEifQ=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypto::base64Encode(c.bytes), c.text);
        EXPECT_EQ(Crypto::base64Decode(c.text), c.bytes) << c.text;
    }
}

TEST(CryptoTest, Base64RoundTripsEveryByteAndLongInputWithoutLineBreaks) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    const std::string longInput(3000, 'q');
    // The lengths 256, 255 and 254 leave remainders 1, 0 and 2 when divided by three. The 3000
    // bytes become 4000 characters, long enough to show up an encoder that wraps its lines.
    for (const std::string& bytes : {all, all.substr(1), all.substr(2), longInput}) {
        const std::string text = Crypto::base64Encode(bytes);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // Each started group of three bytes becomes four characters: 256 bytes give 258 / 3 * 4 =
        // 344.
        EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
        EXPECT_EQ(Crypto::base64Decode(text), bytes);
    }
}

TEST(CryptoTest, Base64DecodeRejectsAnythingButCanonicalText) {
    // In "Zg==" the second character carries two bits of the byte and four spare bits that must be
    // zero; "Zh==" sets the lowest of them, so it would be a second spelling of "f".
    const char* invalid[] = {
        "Zg",    // missing padding
        "Zg=",   // short padding
        "Zg===", // too much padding
        "====",      "A===",
        "Zm9v\n", // line break
        "Zm9 v",  // space
        "Zm9v YmFy",
        "Zm-v", // URL-safe alphabet
        "Zm_v",
        "Zm=v",     // padding inside
        "Zg==Zm9v", // data after padding
        "Zh==",     // non-zero bits under the padding
        "Zm9=",      "Zm9v\x80YmE",
    };
    for (const char* text : invalid) {
        // has_value() is what tells a refusal from the valid empty result that "" decodes to.
        EXPECT_FALSE(Crypto::base64Decode(text).has_value()) << '"' << text << '"';
    }
}

} // namespace
