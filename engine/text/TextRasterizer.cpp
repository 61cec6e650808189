/*
 * Turns UTF-8 text into an RGBA bitmap by splitting it into runs that each use one font face,
 * drawing the runs with SDL2_ttf and copying them side by side onto a common baseline. Measuring
 * and drawing both start from layout(), so they work from the same widths and heights. Layout gets
 * its faces from two caches filled on first use: opened_ owns the faces, and faceLists_ holds the
 * same pointers in the order of a font name's files. Both caches also remember failures as null,
 * so a file that did not open is not tried again.
 */
#include "engine/text/TextRasterizer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>

namespace engine {
namespace {

// Decodes UTF-8; a malformed or truncated sequence becomes U+FFFD and decoding goes on at the
// next byte, so outside text can never make the renderer read past the end.
std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow; its low bits start
        // the code point.
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the text: a three-byte lead at i = 4 has
        // extra = 2 and needs a size of at least 7. When this fails, the loop below reads nothing.
        bool ok = i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + size_t(k)]);
            // Continuation bytes have the form 10xxxxxx and add six bits each: E5 9D A6 goes 0x5,
            // 0x15D, 0x5766.
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point that needs each length, indexed by `extra`. It refuses overlong
        // forms: C0 80 decodes to 0, below 0x80, and so yields two U+FFFD, one for each byte.
        // Surrogates and values above 0x10FFFF are refused by the same test.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Has no range check of its own: it relies on decodeUtf8() having replaced surrogates and values
// above 0x10FFFF.
void appendUtf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

TextRasterizer::TextRasterizer(FontTable table) : table_(std::move(table)) {
    // SDL2_ttf counts its initialisations, so several rasterisers can live side by side.
    ttfReady_ = TTF_Init() == 0;
    // A failed start is not fatal: open() then gives null for each file, layout() finds no face
    // and the bitmaps come out empty.
    if (!ttfReady_)
        logf("Text: cannot start SDL2_ttf: {}", TTF_GetError());
}

// The faces must be closed before TTF_Quit(), while the library is still running. Only opened_ is
// walked, because faceLists_ borrows the same pointers and would close them a second time.
TextRasterizer::~TextRasterizer() {
    for (auto& [key, face] : opened_)
        if (face)
            TTF_CloseFont(face);
    if (ttfReady_)
        TTF_Quit();
}

TTF_Font* TextRasterizer::open(const std::string& file, int pixelSize) {
    auto key = std::make_pair(file, pixelSize);
    if (auto it = opened_.find(key); it != opened_.end())
        return it->second;
    TTF_Font* face = ttfReady_ ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr;
    // Silent when the library did not start, since the constructor has already logged that.
    if (!face && ttfReady_)
        logf("Text: cannot open font {} at {}px: {}", file, pixelSize, TTF_GetError());
    opened_.emplace(std::move(key), face);
    return face;
}

// The returned reference stays valid while later calls add lists, because std::map does not move
// its elements.
const std::vector<TTF_Font*>& TextRasterizer::faces(std::string_view font, int pixelSize) {
    // Keyed by the looked-up name, so names missing from the table share nothing wrongly.
    auto key = std::make_pair(std::string(font), pixelSize);
    if (auto it = faceLists_.find(key); it != faceLists_.end())
        return it->second;
    std::vector<TTF_Font*> list;
    // Null faces are kept in the list so that position i still means file i of filesFor(), which
    // fileFor() depends on.
    for (const std::string& file : table_.filesFor(font))
        list.push_back(open(file, pixelSize));
    return faceLists_.emplace(std::move(key), std::move(list)).first->second;
}

// Uses the same lists and the same glyph test as layout(), so the index names the file layout()
// would choose.
int TextRasterizer::fileFor(std::string_view font, int pixelSize, char32_t codepoint) {
    if (pixelSize < 1)
        return -1;
    const auto& list = faces(font, pixelSize);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && TTF_GlyphIsProvided32(list[i], Uint32(codepoint)))
            return int(i);
    return -1;
}

// Works in two passes: first each character picks a face and joins a run, then the finished runs
// are measured. With a Latin file that lacks CJK listed first, "Tankorb 坦克" becomes the runs
// "Tankorb " and "坦克".
TextRasterizer::Layout TextRasterizer::layout(std::string_view font, int pixelSize, std::string_view text) {
    Layout out;
    if (pixelSize < 1 || text.empty())
        return out;
    const auto& list = faces(font, pixelSize);
    TTF_Font* firstOpen = nullptr;
    for (TTF_Font* f : list)
        if (f && !firstOpen)
            firstOpen = f;
    if (!firstOpen)
        return out;
    for (char32_t cp : decodeUtf8(text)) {
        TTF_Font* face = firstOpen; // draws its missing-glyph box when no file has the character
        for (TTF_Font* f : list)
            if (f && TTF_GlyphIsProvided32(f, Uint32(cp))) {
                face = f;
                break;
            }
        // Only a change of face starts a run. Runs are rebuilt from code points, so they hold
        // valid UTF-8 even where the input did not.
        if (out.runs.empty() || out.runs.back().face != face)
            out.runs.push_back(Run{face, {}, 0});
        appendUtf8(out.runs.back().utf8, cp);
    }
    for (Run& run : out.runs) {
        int w = 0, h = 0;
        // A run that cannot be measured keeps width 0 but still counts towards the line's height.
        if (TTF_SizeUTF8(run.face, run.utf8.c_str(), &w, &h) == 0)
            run.width = w;
        out.width += run.width;
        out.ascent = std::max(out.ascent, TTF_FontAscent(run.face));
        out.descent = std::max(out.descent, -TTF_FontDescent(run.face));
    }
    return out;
}

glm::ivec2 TextRasterizer::measure(std::string_view font, int pixelSize, std::string_view text) {
    Layout l = layout(font, pixelSize, text);
    if (l.runs.empty() || l.width <= 0)
        return {0, 0};
    return {l.width, l.ascent + l.descent};
}

TextBitmap TextRasterizer::rasterize(std::string_view font, int pixelSize, glm::u8vec4 color,
                                     std::string_view text) {
    TextBitmap out;
    Layout l = layout(font, pixelSize, text);
    const int height = l.ascent + l.descent;
    if (l.runs.empty() || l.width <= 0 || height <= 0)
        return out;
    out.width = l.width;
    out.height = height;
    // Starts fully transparent, so the alpha comparison below lets the first run drawn on a pixel
    // through.
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    const SDL_Color c{color.r, color.g, color.b, color.a};
    int penX = 0;
    for (const Run& run : l.runs) {
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(run.face, run.utf8.c_str(), c);
        if (!drawn) {
            logf("Text: cannot draw \"{}\": {}", run.utf8, TTF_GetError());
            // Leaves a gap as wide as the run, so the runs after it keep their places.
            penX += run.width;
            continue;
        }
        // ABGR8888 is R, G, B, A in memory order on little- and big-endian machines alike.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(drawn);
        if (!rgba) {
            penX += run.width;
            continue;
        }
        // The run's surface is as tall as its own face; line the baselines up.
        const int top = l.ascent - TTF_FontAscent(run.face);
        SDL_LockSurface(rgba);
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            // With a line ascent of 20 and a face ascent of 18, `top` is 2 and surface row 0 lands
            // on bitmap row 2. Rows and columns that fall outside the bitmap are dropped.
            const int dy = top + y;
            if (dy < 0 || dy >= out.height)
                continue;
            for (int x = 0; x < rgba->w; ++x) {
                const int dx = penX + x;
                if (dx < 0 || dx >= out.width)
                    continue;
                // Surface rows are `pitch` bytes apart, which may be more than w * 4; the bitmap's
                // rows are packed.
                const uint8_t* s = src + size_t(y) * size_t(rgba->pitch) + size_t(x) * 4;
                uint8_t* d = out.rgba.data() + (size_t(dy) * size_t(out.width) + size_t(dx)) * 4;
                // Runs may overlap by a pixel of overhang: keep the stronger ink.
                if (s[3] >= d[3])
                    std::copy_n(s, 4, d);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        // Moves by the measured width, not the surface's, to match the sum that layout() made.
        penX += run.width;
    }
    return out;
}

} // namespace engine
