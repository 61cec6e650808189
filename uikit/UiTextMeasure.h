// How wide and tall a piece of text is, for layout (wrapping, auto-size, alignment). The toolkit
// measures through one process-wide function: by default an estimate (every character of the
// wide scripts, CJK and the like, one font size wide, others 0.55 of it; lines 1.25 font sizes
// tall), which keeps layout deterministic where no fonts are at hand; useRasterizer() measures
// with the fonts the renderer draws with, which a windowed run should use. Changing the function
// makes every text field lay itself out again. Reset with engine::StaticState.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string_view>

namespace engine {
class TextRasterizer;
}

namespace uikit {

class UiTextMeasure {
public:
    // (font name, pixel size, bold, one line of UTF-8 without markup) -> (width, height).
    using Fn =
        std::function<glm::vec2(std::string_view font, int pixelSize, bool bold, std::string_view text)>;

    // Replaces the function (empty: back to the estimate).
    static void set(Fn fn);
    // Measures with `rasterizer`, which must outlive its use here (until set() or reset).
    static void useRasterizer(engine::TextRasterizer& rasterizer);
    [[nodiscard]] static glm::vec2 measure(std::string_view font, int pixelSize, bool bold,
                                           std::string_view text);
    [[nodiscard]] static glm::vec2 estimate(int pixelSize, std::string_view text);
    // Changes whenever the function does.
    [[nodiscard]] static uint64_t generation();
    static void reset();
};

} // namespace uikit
