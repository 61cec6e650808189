/*
 * Turns styled spans into positioned runs and lines. The spans are cut into tokens, the tokens are
 * measured and broken into lines, the lines become runs, and the runs are then stacked and aligned
 * in the box. Tokens point back to their span by index and placed pieces to their token by index,
 * so the style is looked up and not copied until a run is made. Everything works on UTF-8 bytes,
 * stepping by whole characters so that no valid one is split.
 */
#include "uikit/UiTextLayout.h"

#include "uikit/UiTextMeasure.h"

#include <algorithm>
#include <cmath>

namespace uikit {
namespace {

// The kinds differ in how lines break: a Word stays whole if it can, a Wide is one character that
// may start a line by itself, a Space never starts a wrapped line, and a Newline always ends one.
enum class TokenKind { Word, Space, Wide, Newline, Image };

// The size is filled in by build after tokenizing; for a Newline it stays zero.
struct Token {
    TokenKind kind;
    size_t span;
    std::string text;
    glm::vec2 size{0.0f};
};

// Byte length of the character at i, read from its first byte; i must be inside the string. 0xE4
// shifted right by 4 is 14, so it starts three bytes. A stray byte, or a character cut off by the
// end of the string, counts as 1, so callers always move on and never read past the end.
size_t charLength(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    return i + len > s.size() ? 1 : len;
}

// Joins the payload bits without checking the following bytes: E4 B8 AD gives 0x4E2D. The value
// only serves to classify the character; the tokens keep the original bytes.
char32_t decode(std::string_view s, size_t i, size_t len) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return c;
}

// Mostly Chinese, Japanese and Korean characters and fullwidth forms, which are written without
// spaces and so may be broken between any two.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int pixelSize(const UiTextStyle& s, float scale) {
    // At least 1, so that a strongly shrunk text still asks for a real font size. Rounding makes
    // nearby scales equal: 24 at 0.49 is 11.76 and gives 12.
    return std::max(1, int(std::lround(s.size * scale)));
}

glm::vec2 measure(const UiTextStyle& s, float scale, std::string_view text) {
    return UiTextMeasure::measure(s.font, pixelSize(s, scale), s.bold, text);
}

// The height of an empty line in that style.
float lineHeightOf(const UiTextStyle& s, float scale) {
    float h = measure(s, scale, " ").y;
    // If measuring yields no height, the font size stands in, so blank lines do not collapse.
    return h > 0.0f ? h : s.size * scale;
}

// A token never crosses a span, so a style change inside a word gives two tokens, and a line may
// break between them.
void tokenize(const std::vector<UiTextSpan>& spans, std::vector<Token>& out) {
    for (size_t si = 0; si < spans.size(); ++si) {
        const UiTextSpan& span = spans[si];
        if (span.image) {
            out.push_back({TokenKind::Image, si, span.text});
            continue;
        }
        std::string_view t = span.text;
        size_t i = 0;
        while (i < t.size()) {
            const size_t len = charLength(t, i);
            const char32_t c = decode(t, i, len);
            if (c == '\n') {
                out.push_back({TokenKind::Newline, si, {}});
                i += len;
            } else if (c == '\r') {
                // Dropped, so "\r\n" counts as one line break.
                i += len;
            } else if (c == ' ' || c == '\t') {
                size_t j = i;
                while (j < t.size() && (t[j] == ' ' || t[j] == '\t'))
                    ++j;
                out.push_back({TokenKind::Space, si, std::string(t.substr(i, j - i))});
                i = j;
            } else if (isWide(c)) {
                out.push_back({TokenKind::Wide, si, std::string(t.substr(i, len))});
                i += len;
            } else {
                // The first character is known not to end a word, so j moves on at least once and
                // the token is never empty.
                size_t j = i;
                while (j < t.size()) {
                    const size_t l = charLength(t, j);
                    const char32_t d = decode(t, j, l);
                    if (d == '\n' || d == '\r' || d == ' ' || d == '\t' || isWide(d))
                        break;
                    j += l;
                }
                out.push_back({TokenKind::Word, si, std::string(t.substr(i, j - i))});
                i = j;
            }
        }
    }
}

} // namespace

// Starts by clearing the previous result, so the same object can be built again and again, as the
// Shrink rounds of UiTextField do. A font scale of 0 or less counts as 1, and a wrap width of 0 or
// less means that only line breaks in the text start new lines.
void UiTextLayout::build(const std::vector<UiTextSpan>& spans, const Options& o, const ImageSize& imageSize) {
    runs_.clear();
    lines_.clear();
    textSize_ = glm::vec2(0.0f);
    const float scale = o.fontScale > 0.0f ? o.fontScale : 1.0f;
    const bool wrap = o.wrapWidth > 0.0f;

    std::vector<Token> tokens;
    tokenize(spans, tokens);
    for (Token& t : tokens) {
        const UiTextStyle& st = spans[t.span].style;
        if (t.kind == TokenKind::Image)
            t.size = imageSize ? imageSize(t.text, st.size * scale) : glm::vec2(st.size * scale);
        else if (t.kind != TokenKind::Newline)
            t.size = measure(st, scale, t.text);
    }

    // Break into lines of placed tokens.
    struct Placed {
        size_t token;
        std::string text; // a piece of a broken word, or the token's text
        float width;
    };
    std::vector<std::vector<Placed>> lines(1);
    // Runs parallel to lines: the height each line gets if nothing visible ends up on it.
    std::vector<float> emptyHeights(1, spans.empty() ? 0.0f : lineHeightOf(spans.front().style, scale));
    float x = 0.0f;
    bool wrapped = false; // the current line began by wrapping
    // Adds to both vectors together, since they are later read with the same index.
    auto newLine = [&](float emptyHeight, bool byWrap) {
        lines.emplace_back();
        emptyHeights.push_back(emptyHeight);
        x = 0.0f;
        wrapped = byWrap;
    };
    for (size_t ti = 0; ti < tokens.size(); ++ti) {
        const Token& t = tokens[ti];
        const UiTextStyle& st = spans[t.span].style;
        if (t.kind == TokenKind::Newline) {
            // A blank line takes the height of the style its own line break is in, not of the
            // style that opened the line.
            if (lines.back().empty())
                emptyHeights.back() = lineHeightOf(st, scale);
            newLine(lineHeightOf(st, scale), false);
            continue;
        }
        if (t.kind == TokenKind::Space) {
            // After a break written in the text wrapped is false, so indentation there is kept.
            if (lines.back().empty() && wrapped)
                continue; // no spaces at the start of a wrapped line
            lines.back().push_back({ti, t.text, t.size.x});
            x += t.size.x;
            continue;
        }
        // With a wrap width of 100 and x at 70, a token 40 wide moves to the next line, while one
        // 30 wide just fits. The check for an empty line keeps an oversized token from leaving a
        // blank line before it.
        if (wrap && x + t.size.x > o.wrapWidth && !lines.back().empty())
            newLine(lineHeightOf(st, scale), true);
        // The line is empty at this point, because the check above has already moved on from one
        // with content. Wide characters and pictures cannot be divided, so they overflow instead.
        if (wrap && t.kind == TokenKind::Word && t.size.x > o.wrapWidth) {
            // Longer than a whole line: break between characters.
            std::string_view w = t.text;
            size_t start = 0;
            while (start < w.size()) {
                // Takes one character without measuring, so the loop advances even if the width is
                // too small for a single one. The rest are added while the whole piece still fits:
                // 12 characters of 10 units at a width of 50 give pieces of 5, 5 and 2.
                size_t end = start + charLength(w, start);
                while (end < w.size()) {
                    const size_t next = end + charLength(w, end);
                    if (x + measure(st, scale, w.substr(start, next - start)).x > o.wrapWidth)
                        break;
                    end = next;
                }
                const std::string piece(w.substr(start, end - start));
                const float pw = measure(st, scale, piece).x;
                if (x + pw > o.wrapWidth && !lines.back().empty())
                    newLine(lineHeightOf(st, scale), true);
                lines.back().push_back({ti, piece, pw});
                x += pw;
                start = end;
                // No new line after the last piece, so the text that follows continues behind it.
                if (start < w.size())
                    newLine(lineHeightOf(st, scale), true);
            }
            continue;
        }
        lines.back().push_back({ti, t.text, t.size.x});
        x += t.size.x;
    }

    // Merge each line's pieces into runs of one span, and measure the runs whole.
    for (size_t li = 0; li < lines.size(); ++li) {
        // A reference, so the trimming below changes lines itself. The check for a final empty
        // line reads it again later, and a last line of spaces therefore counts as empty too.
        auto& placed = lines[li];
        // Spaces at the end of a line do not count.
        while (!placed.empty() && tokens[placed.back().token].kind == TokenKind::Space)
            placed.pop_back();
        UiTextLine line;
        line.height = 0.0f;
        const size_t firstRun = runs_.size();
        for (const Placed& p : placed) {
            const Token& t = tokens[p.token];
            const UiTextSpan& span = spans[t.span];
            const bool image = t.kind == TokenKind::Image;
            const bool merges =
                !image && runs_.size() > firstRun && !runs_.back().image && runs_.back().style == span.style;
            if (merges) {
                runs_.back().text += p.text;
            } else {
                UiTextRun r;
                r.text = p.text;
                r.style = span.style;
                // Stored already scaled, which is why the measuring below passes a scale of 1 and
                // drawing needs no knowledge of the scale: 24 at 0.5 is kept as 12.
                r.style.size = span.style.size * scale;
                r.image = image;
                r.line = int(li);
                if (image)
                    r.size = t.size;
                runs_.push_back(std::move(r));
            }
        }
        float rx = 0.0f;
        for (size_t ri = firstRun; ri < runs_.size(); ++ri) {
            UiTextRun& r = runs_[ri];
            if (!r.image)
                r.size = UiTextMeasure::measure(r.style.font, pixelSize(r.style, 1.0f), r.style.bold, r.text);
            r.position.x = rx;
            rx += r.size.x;
            line.height = std::max(line.height, r.size.y);
        }
        line.width = rx;
        // Reached for blank lines and for lines that held only spaces.
        if (firstRun == runs_.size())
            line.height = emptyHeights[li];
        lines_.push_back(line);
    }
    // A final empty line (text ending in a line break) adds no height.
    if (lines_.size() > 1 && lines.back().empty())
        lines_.pop_back();

    float y = 0.0f;
    for (size_t li = 0; li < lines_.size(); ++li) {
        lines_[li].y = y;
        // Spacing goes between lines only: heights 20 and 30 with a spacing of 3 put the second
        // line at 23 and give a total of 53.
        y += lines_[li].height + (li + 1 < lines_.size() ? o.lineSpacing : 0.0f);
        textSize_.x = std::max(textSize_.x, lines_[li].width);
    }
    textSize_.y = y;
    if (runs_.empty() && lines_.size() == 1)
        textSize_ = glm::vec2(0.0f); // no text at all

    // Align in the box.
    const float hf = o.align == engine::UiTextAlign::Left     ? 0.0f
                     : o.align == engine::UiTextAlign::Center ? 0.5f
                                                              : 1.0f;
    // Both factors are the share of the spare room that goes before the text: none, half or all.
    const float vf = o.verticalAlign == UiVertAlign::Top      ? 0.0f
                     : o.verticalAlign == UiVertAlign::Middle ? 0.5f
                                                              : 1.0f;
    // A box without width or height aligns in the text's own extent on that axis.
    const glm::vec2 box(o.box.x > 0.0f ? o.box.x : textSize_.x, o.box.y > 0.0f ? o.box.y : textSize_.y);
    // The block moves as a whole: 40 high in a box of 100, Middle starts it at 30. Text taller
    // than the box gives a negative value, so Middle lets it stick out equally above and below.
    const float dy = (box.y - textSize_.y) * vf;
    for (UiTextRun& r : runs_) {
        const UiTextLine& line = lines_[size_t(r.line)];
        // Horizontal room is taken per line, so each line of a centred text is centred by its own
        // width.
        r.position.x += (box.x - line.width) * hf;
        r.position.y = dy + line.y + (line.height - r.size.y); // runs of one line share the bottom
    }
}

std::string UiTextLayout::linesText() const {
    std::string out;
    int line = 0;
    for (const UiTextRun& r : runs_) {
        while (line < r.line) {
            out += '\n';
            ++line;
        }
        out += r.image ? "[img]" : r.text;
    }
    // Adds the breaks for empty lines after the last run, so the result has one break fewer than
    // there are lines.
    while (line + 1 < int(lines_.size())) {
        out += '\n';
        ++line;
    }
    return out;
}

} // namespace uikit
