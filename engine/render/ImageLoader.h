// Decodes pictures into RGBA pixels through SDL2_image: PNG and JPEG files or bytes, and SVG
// drawings (rasterised by SDL2_image's built-in SVG renderer) at their own size or at a given
// width. No GL and no window are needed, so tests and tools can decode too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded pixels: straight (not premultiplied) RGBA, top row first, width * height * 4 bytes.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class ImageLoader {
public:
    ImageLoader() = delete;

    // The picture in `file`. The kind is taken from the contents (PNG, JPEG, SVG, and whatever
    // else SDL2_image reads). An SVG is drawn `svgWidth` pixels wide keeping its proportions, or
    // at its own size when `svgWidth` is 0. Empty with `error` set ("cannot read <file>: ...")
    // when the file is missing or cannot be decoded.
    [[nodiscard]] static std::optional<DecodedImage> loadFile(const std::filesystem::path& file,
                                                              std::string* error = nullptr, int svgWidth = 0);
    // The picture in `bytes` of `format`: "png", "jpeg" (or "jpg") and "svg" decode as that
    // kind only; "" tells the kind by the contents. Empty with `error` set when it cannot be
    // decoded (or the format is unknown).
    [[nodiscard]] static std::optional<DecodedImage> decode(std::string_view bytes, std::string_view format,
                                                            std::string* error = nullptr, int svgWidth = 0);
    // Whether the file's contents are an SVG drawing (which is worth drawing again when it is
    // shown larger than it was rasterised).
    [[nodiscard]] static bool isSvg(std::string_view bytes);

    // The largest side a decoded picture may have; larger SVG widths are cut to it.
    static constexpr int kMaxSide = 4096;
};

} // namespace engine
