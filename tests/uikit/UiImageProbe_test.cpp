// Reading picture headers: PNG and JPEG (baseline and progressive frames, after other
// segments) give their kind and size; damaged or foreign bytes give no size or no kind.
#include "uikit/UiImageProbe.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using uikit::UiImageProbe;

// Builds just enough of a PNG or JPEG header in memory for the probe to read, with no pixel data
// behind it. The table test feeds it whole, cut and foreign byte strings and compares format and
// size.
std::string png(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The explicit length keeps the zero bytes, which would otherwise end the literal.
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Big-endian, width first: 640 becomes 00 00 02 80. The width fills bytes 16 to 19, so a cut
    // at 20 loses the height.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += char((v >> shift) & 0xFF);
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

std::string jpeg(uint8_t sof, uint16_t w, uint16_t h, bool withApp0 = true) {
    std::string s("\xFF\xD8", 2);
    if (withApp0)
        s += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    // The length 4 counts its own two bytes, so two bytes of content follow.
    s += std::string("\xFF\xDB\x00\x04\x00\x00", 6); // a (short) table segment
    s += char(0xFF);
    s += char(sof);
    s += std::string("\x00\x11\x08", 3);
    // JPEG stores height before width. With APP0 the frame marker starts at byte 26, so a cut at
    // 30 ends just before the precision byte and the sizes.
    s += char(h >> 8);
    s += char(h & 0xFF);
    s += char(w >> 8);
    s += char(w & 0xFF);
    s += std::string(12, '\0');
    return s;
}

TEST(UiImageProbeTest, KindsAndSizesFromHeaders) {
    const struct {
        const char* what;
        std::string bytes;
        const char* format;
        glm::ivec2 size;
    } cases[] = {
        {"png", png(640, 200), "png", {640, 200}},
        {"png cut before its size", png(640, 200).substr(0, 20), "png", {0, 0}},
        {"png claiming no width", png(0, 200), "png", {0, 0}},
        {"baseline jpeg", jpeg(0xC0, 1024, 768), "jpeg", {1024, 768}},
        {"progressive jpeg without APP0", "\xFF" + jpeg(0xC2, 300, 100, false).substr(1), "jpeg", {300, 100}},
        {"jpeg with no frame header", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), "jpeg", {0, 0}},
        {"jpeg cut in its frame header", jpeg(0xC0, 10, 10).substr(0, 30), "jpeg", {0, 0}},
        {"text", "<html>not found</html>", "", {0, 0}},
        {"nothing", "", "", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiImageProbe::Info info = UiImageProbe::probe(c.bytes);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.size, c.size);
    }
}

} // namespace
