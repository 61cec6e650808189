// The levels of a mip chain, built on the CPU: each level halves the one above it (a box filter
// over 2 × 2 texels; an odd last row or column is averaged with itself) down to 1 × 1. Textures
// take their chains from here rather than from glGenerateMipmap, which software drivers carry out
// with a shader they compile on first use (tens of milliseconds of the first frame).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class MipChain {
public:
    MipChain() = delete;

    // The level below an RGBA8 level of `width` × `height` texels.
    [[nodiscard]] static std::vector<uint8_t> halve(const std::vector<uint8_t>& level, int width, int height);
    // The size of the level below: half, never below 1.
    [[nodiscard]] static int below(int size) { return size > 1 ? size / 2 : 1; }
};

} // namespace engine
