// A text: a string (with markup unless switched off, see UiTextMarkup) in a font, size and
// colour, aligned in its box, on one line or wrapped at the box's width, and optionally sizing
// its box to the text:
//   None    the box stays; text wraps at its width (unless single-line)
//   Both    the box takes the text's size (no wrapping)
//   Height  the width stays, text wraps at it, the height follows
//   Shrink  the box stays; the font shrinks until the text fits
// The layout is redone only when something it depends on changes (cheap per frame). Texts take
// no touches unless made touchable.
#pragma once

#include "engine/render/UiDrawList.h"
#include "uikit/UiObject.h"
#include "uikit/UiTextLayout.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

namespace uikit {

enum class UiAutoSize { None, Both, Height, Shrink };

class UiTextField : public UiObject {
public:
    UiTextField();

    // The font of text fields that name none ("" means this default); reset with
    // engine::StaticState.
    static void setDefaultFont(std::string font);
    [[nodiscard]] static const std::string& defaultFont();

    [[nodiscard]] std::string text() const override { return text_; }
    void setText(std::string_view text) override;
    [[nodiscard]] const std::string& font() const { return font_; }
    void setFont(std::string font);
    [[nodiscard]] float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    [[nodiscard]] glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color);
    [[nodiscard]] bool bold() const { return bold_; }
    void setBold(bool bold);
    [[nodiscard]] engine::UiTextAlign align() const { return align_; }
    void setAlign(engine::UiTextAlign align);
    [[nodiscard]] UiVertAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(UiVertAlign align);
    [[nodiscard]] UiAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(UiAutoSize autoSize);
    [[nodiscard]] bool singleLine() const { return singleLine_; }
    void setSingleLine(bool single);
    [[nodiscard]] bool markup() const { return markup_; }
    void setMarkup(bool markup);
    [[nodiscard]] float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);

    // The laid-out text (laid out now if anything changed).
    [[nodiscard]] const UiTextLayout& layout() const;
    // The size of the text itself (not of the box).
    [[nodiscard]] glm::vec2 textSize() const { return layout().textSize(); }
    // The font scale Shrink chose (1 otherwise).
    [[nodiscard]] float shrinkScale() const;

    void setTouchableBox(bool t) { setHitSelf(t); }
    void draw(UiDrawContext& ctx) const override;

protected:
    void onSizeChanged(glm::vec2 oldSize) override;

private:
    void changed();
    void relayout() const;
    [[nodiscard]] UiTextStyle baseStyle() const;

    std::string text_;
    std::string font_;
    float fontSize_ = 24.0f;
    glm::vec4 color_{0.0f, 0.0f, 0.0f, 1.0f};
    bool bold_ = false;
    engine::UiTextAlign align_ = engine::UiTextAlign::Left;
    UiVertAlign verticalAlign_ = UiVertAlign::Top;
    UiAutoSize autoSize_ = UiAutoSize::None;
    bool singleLine_ = false;
    bool markup_ = true;
    float lineSpacing_ = 3.0f;

    // The cache: valid while nothing changed and the measuring function is the same.
    mutable UiTextLayout layout_;
    mutable bool dirty_ = true;
    mutable uint64_t measureGeneration_ = 0;
    mutable float shrink_ = 1.0f;
    bool sizing_ = false; // the box is being sized to the text
};

} // namespace uikit
