/*
 * Turns picture bytes into tightly packed RGBA pixels by way of an SDL surface. A file is read
 * whole into memory and handed to the byte decoder, which picks an SVG or bitmap route, and both
 * routes end in one conversion step that takes over the surface. Failures come back as an empty
 * optional, with the reason written to the caller's string if there is one.
 */
#include "engine/render/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {
namespace {

void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// Copies any surface into tightly packed RGBA rows; frees `surface`.
std::optional<DecodedImage> toRgba(SDL_Surface* surface, std::string* error) {
    // RGBA32 names a byte order, so the bytes in memory run R, G, B, A on little- and big-endian
    // machines alike.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Released before the result is checked, so the failure path frees it too.
    SDL_FreeSurface(surface);
    if (!rgba) {
        setError(error, std::string("cannot convert the pixels: ") + SDL_GetError());
        return std::nullopt;
    }
    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t row = size_t(rgba->w) * 4;
    image.rgba.resize(row * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the pitch may include padding: a picture 3 pixels
        // wide has rows of 12 bytes, while its pitch may be larger.
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + ptrdiff_t(y) * rgba->pitch;
        std::copy_n(src, row, image.rgba.begin() + ptrdiff_t(size_t(y) * row));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (image.width <= 0 || image.height <= 0) {
        setError(error, "the picture is empty");
        return std::nullopt;
    }
    return image;
}

SDL_Surface* loadSvg(std::string_view bytes, int svgWidth) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw)
        return nullptr;
    // A width of 0 or less draws the SVG at its own size; 5000 is cut to 4096.
    SDL_Surface* surface = svgWidth > 0
                               ? IMG_LoadSizedSVG_RW(rw, std::min(svgWidth, ImageLoader::kMaxSide), 0)
                               : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return surface;
}

} // namespace

bool ImageLoader::isSvg(std::string_view bytes) {
    // SVG is text: an <svg element near the start, after any XML prologue and comments.
    const std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 4096));
    // A NUL byte rules out binary formats such as PNG, whose metadata could contain the text
    // "<svg".
    return head.find('\0') == std::string_view::npos && head.find("<svg") != std::string_view::npos;
}

std::optional<DecodedImage> ImageLoader::decode(std::string_view bytes, std::string_view format,
                                                std::string* error, int svgWidth) {
    if (bytes.empty()) {
        setError(error, "no data");
        return std::nullopt;
    }
    // SDL takes the length as an int, so a larger size would not survive the casts below.
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
        setError(error, "too large");
        return std::nullopt;
    }
    SDL_Surface* surface = nullptr;
    if (format == "svg" || (format.empty() && isSvg(bytes))) {
        surface = loadSvg(bytes, svgWidth);
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()))) {
        // A declared kind is decoded as that kind only (bytes that arrived as a PNG are never
        // handed to another decoder); otherwise SDL2_image tells the kind by the contents.
        if (format == "png")
            surface = IMG_LoadPNG_RW(rw);
        else if (format == "jpeg" || format == "jpg")
            surface = IMG_LoadJPG_RW(rw);
        else if (format.empty())
            surface = IMG_Load_RW(rw, 0);
        else
            SDL_SetError("unknown picture format \"%.*s\"", int(format.size()), format.data());
        SDL_RWclose(rw);
    }
    if (!surface) {
        // IMG_GetError reads SDL's own error text, so the unknown-format message set above arrives
        // here as well.
        setError(error, std::string("cannot decode the picture: ") + IMG_GetError());
        return std::nullopt;
    }
    return toRgba(surface, error);
}

std::optional<DecodedImage> ImageLoader::loadFile(const std::filesystem::path& file, std::string* error,
                                                  int svgWidth) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        setError(error, "cannot read " + file.string() + ": no such file");
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Collected apart from the caller's string so that the file's path can be put in front of it.
    std::string why;
    auto image = decode(bytes, "", &why, svgWidth);
    if (!image)
        setError(error, "cannot read " + file.string() + ": " + why);
    return image;
}

} // namespace engine
