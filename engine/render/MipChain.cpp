/*
 * Averages blocks of 2 × 2 RGBA8 texels into one texel of the next smaller level, channel by
 * channel.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> MipChain::halve(const std::vector<uint8_t>& level, int width, int height) {
    const int w = below(width), h = below(height);
    std::vector<uint8_t> half(size_t(w) * size_t(h) * 4);
    const auto at = [&](int x, int y, int k) { return unsigned(level[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(k)]); };
    for (int y = 0; y < h; ++y) {
        // A height of 1 gives y0 = y1 = 0, so the single row is counted twice.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            // Adding 2 before the division rounds to nearest: a sum of 7 gives 2, not 1.
            for (int k = 0; k < 4; ++k)
                half[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(k)] =
                    uint8_t((at(x0, y0, k) + at(x1, y0, k) + at(x0, y1, k) + at(x1, y1, k) + 2) / 4);
        }
    }
    return half;
}

} // namespace engine
