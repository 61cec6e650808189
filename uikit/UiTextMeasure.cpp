/*
 * Answers size queries through one replaceable function held in process-wide state, and falls back
 * to an estimate from the font size when none is set. Each replacement or reset raises a
 * generation number, which callers can compare with a stored one to tell that their measurements
 * are out of date.
 */
#include "uikit/UiTextMeasure.h"

#include "engine/core/StaticState.h"
#include "engine/text/TextRasterizer.h"

namespace uikit {
namespace {

struct State {
    UiTextMeasure::Fn fn;
    uint64_t generation = 1;
};

// Built at the first call, so it is ready even when used while other static objects are being
// constructed.
State& state() {
    static State s;
    return s;
}

engine::StaticState::Registrar gReset{[] { UiTextMeasure::reset(); }};

// The next code point of UTF-8 text (a broken byte counts as one character).
char32_t next(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: 110 means two bytes, 1110 three, 11110 four.
    // A sequence cut off by the end of the text falls back to one byte, so the index never passes
    // the end.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + size_t(len) > s.size())
        len = 1;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    i += size_t(len);
    return c;
}

bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

void UiTextMeasure::set(Fn fn) {
    state().fn = std::move(fn);
    ++state().generation;
}

void UiTextMeasure::useRasterizer(engine::TextRasterizer& rasterizer) {
    set([&rasterizer](std::string_view font, int pixelSize, bool, std::string_view text) {
        const glm::ivec2 s = rasterizer.measure(font, pixelSize, text);
        return glm::vec2(s);
    });
}

glm::vec2 UiTextMeasure::measure(std::string_view font, int pixelSize, bool bold, std::string_view text) {
    if (text.empty() || pixelSize <= 0)
        return glm::vec2(0.0f);
    const auto& fn = state().fn;
    return fn ? fn(font, pixelSize, bold, text) : estimate(pixelSize, text);
}

glm::vec2 UiTextMeasure::estimate(int pixelSize, std::string_view text) {
    if (text.empty() || pixelSize <= 0)
        return glm::vec2(0.0f);
    float w = 0.0f;
    for (size_t i = 0; i < text.size();)
        w += wide(next(text, i)) ? float(pixelSize) : 0.55f * float(pixelSize);
    // "Hi" at 20 pixels comes to 2 * 11 = 22 wide and 25 tall.
    return {w, 1.25f * float(pixelSize)};
}

uint64_t UiTextMeasure::generation() {
    return state().generation;
}

void UiTextMeasure::reset() {
    state().fn = nullptr;
    ++state().generation;
}

} // namespace uikit
