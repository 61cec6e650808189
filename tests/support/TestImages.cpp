/*
 * Turns raw RGBA bytes into image files through a temporary SDL surface, and reads files back as
 * bytes. Both writers create the parent folder and pass save() a small function that does the
 * actual encoding.
 */
#include "support/TestImages.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fstream>
#include <iterator>

namespace testsupport {
namespace {
template <typename Save>
std::string save(int width, int height, const std::vector<uint8_t>& rgba, Save&& write) {
    // Widened to size_t before multiplying so that large sizes do not overflow int; a 2 x 3
    // picture needs 24 bytes.
    if (rgba.size() != size_t(width) * size_t(height) * 4)
        return "wrong number of bytes";
    // SDL wants a writable pointer and does not copy the pixels, so this buffer must outlive the
    // surface.
    std::vector<uint8_t> copy = rgba;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return SDL_GetError();
    const int result = write(surface);
    SDL_FreeSurface(surface);
    // SDL_image's save calls return 0 on success.
    return result == 0 ? "" : IMG_GetError();
}
} // namespace

std::string writePng(const std::filesystem::path& file, int width, int height,
                     const std::vector<uint8_t>& rgba) {
    std::filesystem::create_directories(file.parent_path());
    return save(width, height, rgba, [&](SDL_Surface* s) { return IMG_SavePNG(s, file.string().c_str()); });
}

std::string writeJpeg(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgba, int quality) {
    std::filesystem::create_directories(file.parent_path());
    return save(width, height, rgba,
                [&](SDL_Surface* s) { return IMG_SaveJPG(s, file.string().c_str(), quality); });
}

std::string readBytes(const std::filesystem::path& file) {
    // A file that cannot be opened yields no characters, hence the empty string; binary mode keeps
    // line endings untouched.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace testsupport
