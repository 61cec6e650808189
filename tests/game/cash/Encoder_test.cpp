// Encoder: MD5 as 32 lower-case hex digits and standard padded Base64 of the UTF-8 bytes, and
// what an encoding name other than UTF-8 gives.
#include "game/cash/Encoder.h"

#include <gtest/gtest.h>
#include <string>

using Tankorb::Encoder;

namespace {

struct Vector {
    std::string input;
    std::string md5;
    std::string base64;
};

TEST(Encoder, KnownDigestsAndBase64OfUtf8Bytes) {
    const Vector cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", ""},
        {"f", "8fa14cdd754f91cc6554c9e71929cce7", "Zg=="},
        {"fo", "eed807024939b808083f0031a56e9872", "Zm8="},
        {"foo", "acbd18db4cc2f85cedef654fccc4a4d8", "Zm9v"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "YWJj"},
        // Non-ASCII text is digested and wrapped as its UTF-8 bytes.
        {"红包", "4dfa3b47e701c7581cb8dda9c8eadb6f", "57qi5YyF"},
        {"u1a1p1i112347kvmt4938", "38137e85f260b9f8784c460bdc07929c", "dTFhMXAxaTExMjM0N2t2bXQ0OTM4"},
    };
    for (const Vector& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Encoder::EncodeMD5(c.input, "UTF-8"), c.md5);
        EXPECT_EQ(Encoder::EncodeBase64(c.input, "UTF-8"), c.base64);
    }
}

TEST(Encoder, LongBase64HasNoLineBreaks) {
    const std::string json(300, 'x');
    const std::string text = Encoder::EncodeBase64(json, "UTF-8");
    EXPECT_EQ(text.size(), 400u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(Encoder, EncodingNamesOtherThanUtf8) {
    // The name is matched without regard to case.
    EXPECT_EQ(Encoder::EncodeMD5("abc", "utf-8"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Encoder::EncodeBase64("abc", "utf8"), "YWJj");
    // An encoding that is not supported: no digest that could match a signature, and Base64
    // hands the text back unchanged.
    EXPECT_EQ(Encoder::EncodeMD5("abc", "Latin-9"), "");
    EXPECT_EQ(Encoder::EncodeBase64("abc", "Latin-9"), "abc");
}

} // namespace
