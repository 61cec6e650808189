/*
 * Keeps bitmaps in a list ordered by last use, with a map from key to list position. get() moves a
 * hit to the front; a miss is rasterised, added at the front, and pushes out entries from the
 * back. Both containers must change together.
 */
#include "engine/text/TextCache.h"

#include "engine/text/TextRasterizer.h"

#include <algorithm>

namespace engine {

TextCache::TextCache(TextRasterizer& rasterizer, size_t capacity)
    : rasterizer_(rasterizer), capacity_(std::max<size_t>(capacity, 1)) {}

TextCache::Key TextCache::keyOf(std::string_view font, int pixelSize, glm::u8vec4 color,
                                std::string_view text) {
    // Red lands in the top byte: (255, 128, 0, 255) packs to 0xFF8000FF.
    const uint32_t packed =
        uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | color.a;
    return {std::string(font), pixelSize, packed, std::string(text)};
}

std::shared_ptr<const TextBitmap> TextCache::get(std::string_view font, int pixelSize, glm::u8vec4 color,
                                                 std::string_view text) {
    Key key = keyOf(font, pixelSize, color, text);
    if (auto it = index_.find(key); it != index_.end()) {
        ++hits_;
        // splice() relinks the node without invalidating iterators, so the index needs no update.
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->bitmap;
    }
    ++misses_;
    auto bitmap = std::make_shared<const TextBitmap>(rasterizer_.rasterize(font, pixelSize, color, text));
    entries_.push_front(Entry{key, bitmap});
    index_.emplace(std::move(key), entries_.begin());
    while (entries_.size() > capacity_) {
        // The index goes first, since the key it is erased by lives in the list entry.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return bitmap;
}

bool TextCache::contains(std::string_view font, int pixelSize, glm::u8vec4 color,
                         std::string_view text) const {
    return index_.count(keyOf(font, pixelSize, color, text)) != 0;
}

void TextCache::clear() {
    index_.clear();
    entries_.clear();
}

} // namespace engine
