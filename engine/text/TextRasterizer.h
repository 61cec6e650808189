// Draws UTF-8 text into RGBA bitmaps through SDL2_ttf, without a window. A font name is looked
// up in the FontTable; each character is drawn by the first file of the name's list that has a
// glyph for it, so a line mixing Latin and CJK ("Tankorb 坦克") comes out whole. Consecutive
// characters of one file are drawn as one run (keeping its kerning); the runs share a baseline.
// Opened font files are kept per (file, pixel size) until the rasteriser is destroyed.
#pragma once

#include "engine/text/FontTable.h"
#include "engine/text/TextBitmap.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRasterizer {
public:
    explicit TextRasterizer(FontTable table);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // `text` in `font` at `pixelSize` in `color`; an empty bitmap for empty text, a size below
    // 1, or when no file of the font's list opens (logged once per file and size).
    [[nodiscard]] TextBitmap rasterize(std::string_view font, int pixelSize, glm::u8vec4 color,
                                       std::string_view text);
    // The size in pixels rasterize() would produce; (0, 0) in the same cases as an empty bitmap.
    [[nodiscard]] glm::ivec2 measure(std::string_view font, int pixelSize, std::string_view text);

    // Which file of the font's list draws `codepoint` (index into FontTable::filesFor), or -1
    // when none has it (the first file then draws its missing-glyph box).
    [[nodiscard]] int fileFor(std::string_view font, int pixelSize, char32_t codepoint);

    [[nodiscard]] const FontTable& table() const { return table_; }

private:
    struct Run {
        TTF_Font* face = nullptr;
        std::string utf8;
        int width = 0;
    };
    struct Layout {
        std::vector<Run> runs;
        int width = 0;
        int ascent = 0;  // the highest ascent over the runs' faces
        int descent = 0; // the deepest descent, as a positive number
    };

    // The opened faces of the font's list (null where a file did not open).
    const std::vector<TTF_Font*>& faces(std::string_view font, int pixelSize);
    TTF_Font* open(const std::string& file, int pixelSize);
    [[nodiscard]] Layout layout(std::string_view font, int pixelSize, std::string_view text);

    FontTable table_;
    bool ttfReady_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> opened_;
    std::map<std::pair<std::string, int>, std::vector<TTF_Font*>, std::less<>> faceLists_;
};

} // namespace engine
