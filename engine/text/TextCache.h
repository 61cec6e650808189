// Rasterised text kept for reuse, by (font, pixel size, colour, text). It holds at most
// `capacity` bitmaps; adding one more drops the least recently used. Bitmaps are shared: one
// dropped from the cache stays valid for whoever still holds it (the GL side keys its textures
// on them and lets a texture go when its bitmap has gone).
#pragma once

#include "engine/text/TextBitmap.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

class TextRasterizer;

class TextCache {
public:
    // Does not own `rasterizer`; it must outlive the cache. `capacity` is at least 1.
    TextCache(TextRasterizer& rasterizer, size_t capacity);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The bitmap of the text, rasterised on a miss (never null; empty for empty text).
    std::shared_ptr<const TextBitmap> get(std::string_view font, int pixelSize, glm::u8vec4 color,
                                          std::string_view text);
    // Whether the text is cached now (does not count as a use).
    [[nodiscard]] bool contains(std::string_view font, int pixelSize, glm::u8vec4 color,
                                std::string_view text) const;

    void clear();
    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] size_t capacity() const { return capacity_; }
    [[nodiscard]] uint64_t hits() const { return hits_; }
    [[nodiscard]] uint64_t misses() const { return misses_; }
    [[nodiscard]] TextRasterizer& rasterizer() const { return rasterizer_; }

private:
    using Key = std::tuple<std::string, int, uint32_t, std::string>;
    struct Entry {
        Key key;
        std::shared_ptr<const TextBitmap> bitmap;
    };
    [[nodiscard]] static Key keyOf(std::string_view font, int pixelSize, glm::u8vec4 color,
                                   std::string_view text);

    TextRasterizer& rasterizer_;
    size_t capacity_;
    std::list<Entry> entries_; // most recently used first
    std::map<Key, std::list<Entry>::iterator> index_;
    uint64_t hits_ = 0;
    uint64_t misses_ = 0;
};

} // namespace engine
