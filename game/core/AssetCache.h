// Loads the game's templates or sound clips from one resource folder by key, and, for the folders
// the battle asks on every shot, keeps what it loaded for the rest of the run.
//
// A key is the asset's name in its folder ("Effect_Glass_break", "3", "03"); the path loaded is
// the folder followed by the key. What a folder does with a load:
//   cached   the answer is kept under its key, a miss as null, so a later request answers at once
//            (synchronously) without loading again. Never evicted. Two requests for one key
//            before the first load ends both load; the last to finish stays.
//   named    a loaded template takes its key as its name (the shell "3", the tank "03").
//   logged   "load resource name: " + key is logged when a load ends.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Template;
class AudioClip;
} // namespace engine

namespace Tankorb {

template <class Asset>
class AssetCache {
public:
    using Ptr = std::shared_ptr<Asset>;
    using Callback = std::function<void(Ptr)>;

    struct Folder {
        std::string path; // with its trailing slash: "tankorb/effects/"
        bool cached = false;
        bool named = false;
        bool logged = false;
    };
    enum class Load { Now, Later };

    explicit AssetCache(Folder folder) : folder_(std::move(folder)) {}
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // Answers `callback` (which may be empty) with the asset of `key`: from the cache at once, or
    // loaded now or on a later frame, as `load` says. A missing asset answers null.
    void get(const std::string& key, Callback callback, Load load = Load::Later);

    [[nodiscard]] const Folder& folder() const { return folder_; }
    [[nodiscard]] std::string pathOf(const std::string& key) const { return folder_.path + key; }

    // What the cache holds: `count` is 1 for a remembered miss too.
    [[nodiscard]] std::size_t count(const std::string& key) const { return entries_.count(key); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    // The cached asset of `key`, null when it is not cached or was a miss.
    [[nodiscard]] Ptr cached(const std::string& key) const;
    void clear() { entries_.clear(); }

private:
    // What a folder does with one finished load (name, remember, log), then the callback.
    void finish(const std::string& key, Ptr asset, const Callback& callback);

    Folder folder_;
    std::map<std::string, Ptr> entries_;
};

using TemplateCache = AssetCache<const engine::Template>;
using ClipCache = AssetCache<engine::AudioClip>;

} // namespace Tankorb
