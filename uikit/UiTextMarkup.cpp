/*
 * Turns marked-up text into spans in one pass from left to right. Colours and sizes are kept on
 * stacks and bold as a depth, and the style of the moment is worked out from them over the base
 * style. Text between tags is not copied as it is read: the scan remembers where the pending piece
 * began and cuts it when a recognised tag comes. That cut must precede the change to the stacks,
 * since the piece takes the style in force when it is cut.
 */
#include "uikit/UiTextMarkup.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace uikit {
namespace {

int hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The whole string has to be a number above zero: "12px" fails because characters are left over,
// and the negated comparison turns away NaN along with 0 and negatives.
std::optional<float> parseNumber(std::string_view s) {
    float v = 0.0f;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !(v > 0.0f))
        return std::nullopt;
    return v;
}

// Neighbouring text of equal style is joined, so "a[br]b" gives the single span "a\nb". Pictures
// are never joined, as their text is a URL.
void append(std::vector<UiTextSpan>& spans, std::string_view text, const UiTextStyle& style) {
    if (text.empty())
        return;
    if (!spans.empty() && !spans.back().image && spans.back().style == style) {
        spans.back().text.append(text);
        return;
    }
    spans.push_back({std::string(text), style, false});
}

} // namespace

std::optional<glm::vec4> UiTextMarkup::parseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    // Alpha starts at 1 and stays so for six digits, where the loop fills three channels: "FF8000"
    // gives 1, 128/255, 0 and 1.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int hi = hex(text[2 * i]), lo = hex(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channels[i] = float(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<UiTextSpan> UiTextMarkup::plain(std::string_view text, const UiTextStyle& base) {
    std::vector<UiTextSpan> spans;
    append(spans, text, base);
    return spans;
}

std::vector<UiTextSpan> UiTextMarkup::parse(std::string_view text, const UiTextStyle& base) {
    std::vector<UiTextSpan> spans;
    std::vector<glm::vec4> colors;
    std::vector<float> sizes;
    int bold = 0;
    auto current = [&] {
        UiTextStyle s = base;
        if (!colors.empty())
            s.color = colors.back();
        if (!sizes.empty())
            s.size = sizes.back();
        // A base style that is bold stays bold whatever the tags say; "[/b]" undoes just the "[b]"
        // tags of the text.
        s.bold = base.bold || bold > 0;
        return s;
    };
    size_t i = 0, literalStart = 0;
    auto flush = [&](size_t end) { append(spans, text.substr(literalStart, end - literalStart), current()); };
    while (i < text.size()) {
        if (text[i] != '[') {
            ++i;
            continue;
        }
        const size_t close = text.find(']', i + 1);
        // With no "]" ahead no further tag can be complete, so the rest goes out as text in the
        // final flush.
        if (close == std::string_view::npos)
            break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        const size_t after = close + 1;
        bool handled = true;
        if (tag.starts_with("color=")) {
            auto c = parseColor(tag.substr(6));
            if (c) {
                flush(i);
                colors.push_back(*c);
            } else {
                handled = false;
            }
        } else if (tag == "/color" && !colors.empty()) {
            flush(i);
            colors.pop_back();
        } else if (tag.starts_with("size=")) {
            auto n = parseNumber(tag.substr(5));
            if (n) {
                flush(i);
                sizes.push_back(*n);
            } else {
                handled = false;
            }
        } else if (tag == "/size" && !sizes.empty()) {
            flush(i);
            sizes.pop_back();
        } else if (tag == "b") {
            flush(i);
            ++bold;
        } else if (tag == "/b" && bold > 0) {
            flush(i);
            --bold;
        } else if (tag == "br") {
            flush(i);
            append(spans, "\n", current());
        } else if (tag == "img") {
            const size_t end = text.find("[/img]", after);
            if (end == std::string_view::npos) {
                handled = false;
            } else {
                flush(i);
                // Pushed directly, not through append(), so a picture keeps a span of its own even
                // when its URL is empty.
                spans.push_back({std::string(text.substr(after, end - after)), current(), true});
                // Skips the six characters of "[/img]".
                i = end + 6;
                literalStart = i;
                continue;
            }
        } else {
            handled = false;
        }
        if (handled) {
            i = after;
            literalStart = after;
        } else {
            // Steps over one character, not the whole failed tag, so a tag inside it is still
            // found: in "[x[b]hi" the "[x" stays text and "hi" is bold.
            ++i; // the "[" stays as text
        }
    }
    literalStart = std::min(literalStart, text.size());
    flush(text.size());
    return spans;
}

} // namespace uikit
