#include "uikit/UiImageProbe.h"

#include <cstdint>

namespace uikit {
namespace {

uint32_t be32(std::string_view b, size_t i) {
    return uint32_t(uint8_t(b[i])) << 24 | uint32_t(uint8_t(b[i + 1])) << 16 |
           uint32_t(uint8_t(b[i + 2])) << 8 | uint32_t(uint8_t(b[i + 3]));
}

uint32_t be16(std::string_view b, size_t i) {
    return uint32_t(uint8_t(b[i])) << 8 | uint32_t(uint8_t(b[i + 1]));
}

bool isSof(uint8_t m) {
    // Start-of-frame markers; C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) are not.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

} // namespace

UiImageProbe::Info UiImageProbe::probe(std::string_view b) {
    Info info;
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view(kPng, 8)) {
        info.format = "png";
        if (b.size() >= 24 && b.substr(12, 4) == "IHDR") {
            const uint32_t w = be32(b, 16), h = be32(b, 20);
            if (w > 0 && h > 0 && w < (1u << 24) && h < (1u << 24))
                info.size = {int(w), int(h)};
        }
        return info;
    }
    if (b.size() >= 3 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8 && uint8_t(b[2]) == 0xFF) {
        info.format = "jpeg";
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (uint8_t(b[i]) != 0xFF) {
                ++i; // not at a marker: the header is damaged; look for the next one
                continue;
            }
            const uint8_t marker = uint8_t(b[i + 1]);
            if (marker == 0xFF) {
                ++i; // fill byte
                continue;
            }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2; // markers without a length
                continue;
            }
            if (marker == 0xD9 || marker == 0xDA)
                break; // end of image, or the picture data: no frame header before it
            const uint32_t len = be16(b, i + 2);
            if (len < 2)
                break;
            if (isSof(marker)) {
                if (i + 9 <= b.size()) {
                    const uint32_t h = be16(b, i + 5), w = be16(b, i + 7);
                    if (w > 0 && h > 0)
                        info.size = {int(w), int(h)};
                }
                break;
            }
            i += 2 + len;
        }
    }
    return info;
}

} // namespace uikit
