/*
 * Answers a request for an asset either from the kept entries or by a load through the engine, at
 * once or later. Both kinds of load end in finish, which applies the folder's settings and then
 * calls back. The helpers are overloaded on the asset type, so one template serves templates and
 * clips.
 */
#include "game/core/AssetCache.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"

namespace Tankorb {
namespace {

// The engine's loads of each asset type, and what naming means for it.
std::shared_ptr<const engine::Template> loadNow(const engine::Template*, const std::string& path) {
    return engine::Engine::get().resources().loadTemplate(path);
}
std::shared_ptr<engine::AudioClip> loadNow(const engine::AudioClip*, const std::string& path) {
    return engine::Engine::get().resources().loadClip(path);
}
auto loadLater(const engine::Template*, const std::string& path) {
    return engine::Engine::get().resources().loadTemplateAsync(path);
}
auto loadLater(const engine::AudioClip*, const std::string& path) {
    return engine::Engine::get().resources().loadClipAsync(path);
}
std::shared_ptr<const engine::Template> named(std::shared_ptr<const engine::Template> asset,
                                              const std::string& name) {
    // A miss stays null; renaming is only asked of a loaded template.
    return asset ? asset->renamed(name) : asset;
}
std::shared_ptr<engine::AudioClip> named(std::shared_ptr<engine::AudioClip> clip, const std::string&) {
    return clip; // a clip has no name of its own to set
}

} // namespace

template <class Asset>
void AssetCache<Asset>::get(const std::string& key, Callback callback, Load load) {
    if (folder_.cached) {
        // A found entry may hold null, a remembered miss, which is answered without another load.
        if (auto it = entries_.find(key); it != entries_.end()) {
            if (callback)
                callback(it->second);
            return;
        }
    }
    // Only the type of this null pointer matters: it picks the loadNow or loadLater overload.
    const Asset* type = nullptr;
    if (load == Load::Now) {
        finish(key, loadNow(type, pathOf(key)), callback);
        return;
    }
    // The cache outlives every request: it is a static of the controller.
    loadLater(type, pathOf(key))->onLoaded([this, key, callback = std::move(callback)](Ptr asset) {
        finish(key, std::move(asset), callback);
    });
}

template <class Asset>
typename AssetCache<Asset>::Ptr AssetCache<Asset>::cached(const std::string& key) const {
    // Uses find because operator[] would insert a null entry, which would count as a miss.
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

template <class Asset>
void AssetCache<Asset>::finish(const std::string& key, Ptr asset, const Callback& callback) {
    if (folder_.logged)
        engine::log("load resource name: " + key);
    // Naming comes before storing, so later requests get the named asset from the cache.
    if (folder_.named)
        asset = named(std::move(asset), key);
    if (folder_.cached)
        entries_[key] = asset; // a miss is remembered as null
    // Called last, so a callback that asks a cached folder for the same key is answered from the
    // entry just stored.
    if (callback)
        callback(asset);
}

// The member bodies are visible only here, so another asset type needs its own line and its own
// helper overloads.
template class AssetCache<const engine::Template>;
template class AssetCache<engine::AudioClip>;

} // namespace Tankorb
