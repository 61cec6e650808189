/*
 * Fills a GL texture array with the pattern images, one layer each, and builds their smaller
 * levels on the CPU. ensure() first reserves storage for all levels and layers, then takes each
 * layer from its file or from a neutral fill, flips it and uploads it level by level. The root of
 * the last load decides whether a call does any work.
 */
#include "engine/render/GlPatternTextures.h"

#include "engine/core/Log.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/MaterialPatterns.h"
#include "engine/render/MipChain.h"

#include <epoxy/gl.h>

namespace engine {

GlPatternTextures::~GlPatternTextures() {
    if (texture_)
        glDeleteTextures(1, &texture_);
}

unsigned GlPatternTextures::ensure(const std::filesystem::path& root) {
    // Files that failed are not tried again until the root changes.
    if (texture_ && root == root_)
        return texture_;
    // A change of root refills the same texture name, so an id handed out earlier stays valid.
    if (!texture_)
        glGenTextures(1, &texture_);
    root_ = root;
    missing_.clear();
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    int levels = 0;
    // Storage for the whole chain down to 1x1, without which the mipmapped filter would find the
    // texture incomplete; from 128 that makes eight levels.
    for (int size = kSize;; size = MipChain::below(size)) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, levels++, GL_RGBA8, size, size, MaterialPatterns::kCount, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        if (size == 1)
            break;
    }
    const size_t bytes = size_t(kSize) * kSize * 4;
    for (int i = 0; i < MaterialPatterns::kCount; ++i) {
        // Layer 0 holds pattern 1, because pattern number 0 stands for none.
        const auto pattern = MaterialPattern(i + 1);
        const std::string name(MaterialPatterns::name(pattern));
        std::string error;
        std::optional<DecodedImage> image = ImageLoader::loadFile(root / "textures" / (name + ".png"), &error);
        std::vector<uint8_t> texels;
        if (image && image->width == kSize && image->height == kSize && image->rgba.size() == bytes) {
            texels = std::move(image->rgba);
        } else {
            // An image that loaded but has the wrong shape gets its own message; otherwise the
            // loader's error is logged.
            if (image)
                error = fmt::format("{}x{} instead of {}x{}", image->width, image->height, kSize, kSize);
            logf("Renderer: the texture of the pattern \"{}\" is not used: {}", name, error);
            missing_.push_back(name);
            const bool multiplies = MaterialPatterns::mode(pattern) == PatternMode::Detail;
            texels.resize(bytes);
            for (size_t t = 0; t < bytes; t += 4) {
                texels[t] = texels[t + 1] = texels[t + 2] = 128;
                texels[t + 3] = multiplies ? 255 : 0;
            }
        }
        // Images run top-down, GL's rows bottom-up: flip so that v runs up the texture.
        std::vector<uint8_t> flipped(bytes);
        const size_t stride = size_t(kSize) * 4;
        // Row 0 of the image lands in row 127 of the layer.
        for (int y = 0; y < kSize; ++y)
            std::copy_n(texels.begin() + std::ptrdiff_t(size_t(y) * stride), stride,
                        flipped.begin() + std::ptrdiff_t(size_t(kSize - 1 - y) * stride));
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, kSize, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        flipped.data());
        // The smaller levels from the CPU (see MipChain).
        int size = kSize;
        for (int level = 1; level < levels; ++level) {
            // Each level is made from the one before, so `size` must still be the old side here
            // and shrinks afterwards.
            flipped = MipChain::halve(flipped, size, size);
            size = MipChain::below(size);
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, i, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            flipped.data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return texture_;
}

} // namespace engine
