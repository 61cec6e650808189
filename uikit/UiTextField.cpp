/*
 * Keeps a text's settings and a cached layout of them, and draws that layout. Setters that really
 * change a value call changed(), which marks the cache stale and, for the modes that size the box,
 * lays out and resizes at once. Readers go through layout(), which rebuilds when the cache is
 * stale or the text measuring has a new generation. The sizing_ flag separates a resize made by
 * the field itself from one made from outside, which keeps the two from calling each other in
 * circles.
 */
#include "uikit/UiTextField.h"

#include "engine/core/StaticState.h"
#include "uikit/UiDrawContext.h"
#include "uikit/UiPackage.h"
#include "uikit/UiPackageItem.h"
#include "uikit/UiTextMeasure.h"

#include <algorithm>
#include <cmath>

namespace uikit {
namespace {

std::string& defaultFontName() {
    // Built on first use, so it exists even if other static initialisers ask for it before this
    // file's own have run.
    static std::string name;
    return name;
}

engine::StaticState::Registrar gReset{[] { defaultFontName().clear(); }};

// Inline pictures are as tall as the font, keeping the picture's proportions.
glm::vec2 inlineImageSize(std::string_view url, float fontSize) {
    const UiPackageItem* item = UiPackage::getItemByUrl(url);
    if (!item || item->size.x <= 0.0f || item->size.y <= 0.0f)
        return glm::vec2(fontSize);
    // A 64 x 32 picture in text of size 24 becomes 48 x 24. The check above keeps a zero height
    // out of this division; such pictures, and unknown ones, get a square of the font size.
    return {fontSize * item->size.x / item->size.y, fontSize};
}

} // namespace

UiTextField::UiTextField() {
    setHitSelf(false);
}

void UiTextField::setDefaultFont(std::string font) {
    defaultFontName() = std::move(font);
}

const std::string& UiTextField::defaultFont() {
    return defaultFontName();
}

void UiTextField::setText(std::string_view text) {
    if (text == text_)
        return;
    text_ = text;
    changed();
}

void UiTextField::setFont(std::string font) {
    if (font == font_)
        return;
    font_ = std::move(font);
    changed();
}

void UiTextField::setFontSize(float size) {
    // Raised to at least 1 before the comparison, so setting 0 and then -5 lays out only once.
    size = std::max(1.0f, size);
    if (size == fontSize_)
        return;
    fontSize_ = size;
    changed();
}

void UiTextField::setColor(glm::vec4 color) {
    if (color == color_)
        return;
    // Colour changes no measurements, but each run carries its own copy of the style, so the
    // layout has to be rebuilt before the new colour is drawn.
    color_ = color;
    changed();
}

void UiTextField::setBold(bool bold) {
    if (bold == bold_)
        return;
    bold_ = bold;
    changed();
}

void UiTextField::setAlign(engine::UiTextAlign align) {
    if (align == align_)
        return;
    align_ = align;
    changed();
}

void UiTextField::setVerticalAlign(UiVertAlign align) {
    if (align == verticalAlign_)
        return;
    verticalAlign_ = align;
    changed();
}

void UiTextField::setAutoSize(UiAutoSize autoSize) {
    if (autoSize == autoSize_)
        return;
    autoSize_ = autoSize;
    changed();
}

void UiTextField::setSingleLine(bool single) {
    if (single == singleLine_)
        return;
    singleLine_ = single;
    changed();
}

void UiTextField::setMarkup(bool markup) {
    if (markup == markup_)
        return;
    markup_ = markup;
    changed();
}

void UiTextField::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_)
        return;
    lineSpacing_ = spacing;
    changed();
}

UiTextStyle UiTextField::baseStyle() const {
    UiTextStyle s;
    // The default is looked up here, at layout time, and not copied into font_, so font() stays
    // empty for a field that names no font.
    s.font = font_.empty() ? defaultFontName() : font_;
    s.size = fontSize_;
    s.color = color_;
    s.bold = bold_;
    return s;
}

void UiTextField::changed() {
    dirty_ = true;
    if (autoSize_ != UiAutoSize::Both && autoSize_ != UiAutoSize::Height)
        return;
    // The box follows the text at once, so that code reading the size after setText sees it.
    const glm::vec2 t = layout().textSize();
    // While this is set, onSizeChanged only marks the layout stale. Without it, a resize in Height
    // mode would lead back into changed().
    sizing_ = true;
    if (autoSize_ == UiAutoSize::Both)
        setSize(t);
    else
        setHeight(t.y);
    sizing_ = false;
    // The box changed: align again in it (the size did not change the wrapping).
    dirty_ = true;
}

void UiTextField::onSizeChanged(glm::vec2 oldSize) {
    (void)oldSize;
    dirty_ = true;
    // In Height mode a new width changes the wrapping and with it the height, so the box must be
    // sized again. In the other modes a stale mark is enough.
    if (!sizing_ && autoSize_ == UiAutoSize::Height)
        changed();
}

float UiTextField::shrinkScale() const {
    (void)layout();
    return shrink_;
}

void UiTextField::relayout() const {
    const UiTextStyle base = baseStyle();
    std::vector<UiTextSpan> spans =
        markup_ ? UiTextMarkup::parse(text_, base) : UiTextMarkup::plain(text_, base);
    UiTextLayout::Options o;
    o.lineSpacing = lineSpacing_;
    o.align = align_;
    o.verticalAlign = verticalAlign_;
    const bool wraps = !singleLine_ && autoSize_ != UiAutoSize::Both;
    // A wrap width of 0 turns wrapping off in UiTextLayout::build.
    o.wrapWidth = wraps ? width() : 0.0f;
    o.box = size();
    if (autoSize_ == UiAutoSize::Both)
        o.box = glm::vec2(0.0f); // aligned in its own extent
    shrink_ = 1.0f;
    layout_.build(spans, o, inlineImageSize);
    if (autoSize_ == UiAutoSize::Shrink && width() > 0.0f && height() > 0.0f) {
        // Shrink until it fits (a few rounds: wrapping changes with the size).
        for (int round = 0; round < 4; ++round) {
            // Half a unit of overflow is accepted, which keeps rounding in the measurements from
            // forcing another round.
            const glm::vec2 t = layout_.textSize();
            if (t.x <= width() + 0.5f && t.y <= height() + 0.5f)
                break;
            const float fit = std::min(t.x > 0.0f ? width() / t.x : 1.0f, t.y > 0.0f ? height() / t.y : 1.0f);
            // Each round shrinks by at least 2 %, so a near miss still makes progress. A 200 x 24
            // text in a 100 x 20 box gives a fit of 0.5 and a scale of 0.5; if it then measures
            // 101 wide, the fit of 0.99 is cut to 0.98 and the scale becomes 0.49. The scale does
            // not go below 0.05.
            shrink_ = std::max(0.05f, shrink_ * std::min(fit, 0.98f));
            o.fontScale = shrink_;
            layout_.build(spans, o, inlineImageSize);
        }
    }
    dirty_ = false;
    measureGeneration_ = UiTextMeasure::generation();
}

const UiTextLayout& UiTextField::layout() const {
    const bool remeasured = measureGeneration_ != UiTextMeasure::generation();
    if (!dirty_ && !remeasured)
        return layout_;
    relayout();
    // relayout has already stored the new generation, so the layout() call inside changed() does
    // not come back into this branch. changed() leaves the cache stale after sizing the box, hence
    // the second relayout before the reference is handed out.
    if (remeasured && !sizing_ && (autoSize_ == UiAutoSize::Both || autoSize_ == UiAutoSize::Height)) {
        // New measurements move an auto-sized box too. Text fields are never made const.
        const_cast<UiTextField*>(this)->changed();
        if (dirty_)
            relayout();
    }
    return layout_;
}

void UiTextField::draw(UiDrawContext& ctx) const {
    const UiTextLayout& l = layout();
    if (l.runs().empty())
        return;
    const float px = ctx.pixelScale();
    for (const UiTextRun& r : l.runs()) {
        if (r.image) {
            // For a picture the run's text is its url. One that cannot be found is skipped, but
            // the room laid out for it stays empty.
            const UiPackageItem* item = UiPackage::getItemByUrl(r.text);
            if (!item)
                continue;
            if (item->shape) {
                engine::UiDrawCommand& c =
                    ctx.box(engine::UiDrawKind::Rect, r.position, r.size, item->shape->color);
                // The radius follows the picture's scale: radius 16 on an item 32 high, drawn 24
                // high at 2 pixels per unit, gives 16 * 2 * 24 / 32 = 24.
                c.radius = item->shape->radius * px * (item->size.y > 0 ? r.size.y / item->size.y : 1.0f);
            } else {
                engine::UiDrawCommand& c = ctx.box(engine::UiDrawKind::Image, r.position, r.size);
                c.texturePath = item->texturePath;
            }
            continue;
        }
        engine::UiDrawCommand& c = ctx.box(engine::UiDrawKind::Text, r.position, r.size, r.style.color);
        c.text = r.text;
        c.font = r.style.font;
        // The run's size already includes the Shrink scale, so only the pixel scale is applied
        // here: 24 at 1.5 gives 36.
        c.pixelSize = std::max(1, int(std::lround(r.style.size * px)));
        c.bold = r.style.bold;
        c.align = align_;
    }
}

} // namespace uikit
