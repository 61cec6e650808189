// Lays styled spans out into lines: breaks at "\n", wraps at a width (between words, and between
// any two characters of the wide scripts, CJK and the like, which have no spaces; a word longer
// than the width is broken between characters), measures every piece with UiTextMeasure, and
// aligns the lines in a box. The result is a list of runs, each one style on one line, with its
// box in the text's local coordinates (origin top left, y down, UI units).
#pragma once

#include "engine/render/UiDrawList.h"
#include "uikit/UiTextMarkup.h"

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {

enum class UiVertAlign { Top, Middle, Bottom };

struct UiTextRun {
    std::string text; // one line's piece, or the URL of an inline picture
    UiTextStyle style;
    bool image = false;
    glm::vec2 position{0.0f}; // top left
    glm::vec2 size{0.0f};
    int line = 0;
};

struct UiTextLine {
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class UiTextLayout {
public:
    struct Options {
        float wrapWidth = 0.0f;   // <= 0: no wrapping
        float lineSpacing = 3.0f; // between lines
        engine::UiTextAlign align = engine::UiTextAlign::Left;
        UiVertAlign verticalAlign = UiVertAlign::Top;
        glm::vec2 box{0.0f};    // lines are aligned in this box (from the origin)
        float fontScale = 1.0f; // every size is multiplied by it (shrinking to fit)
    };
    // The size of an inline picture shown in a line of `fontSize`.
    using ImageSize = std::function<glm::vec2(std::string_view url, float fontSize)>;

    void build(const std::vector<UiTextSpan>& spans, const Options& options, const ImageSize& imageSize);

    [[nodiscard]] const std::vector<UiTextRun>& runs() const { return runs_; }
    [[nodiscard]] const std::vector<UiTextLine>& lines() const { return lines_; }
    // The extent of the text: the widest line, and the lines' heights with the spacing between.
    [[nodiscard]] glm::vec2 textSize() const { return textSize_; }
    // The lines as plain text, joined by "\n" (for tests and logs).
    [[nodiscard]] std::string linesText() const;

private:
    std::vector<UiTextRun> runs_;
    std::vector<UiTextLine> lines_;
    glm::vec2 textSize_{0.0f};
};

} // namespace uikit
