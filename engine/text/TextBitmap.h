// A rasterised piece of text: straight (not premultiplied) RGBA, top row first. Plain data.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x, row y (row 0 is the top); transparent black outside.
    [[nodiscard]] glm::u8vec4 at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return glm::u8vec4(0);
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

} // namespace engine
