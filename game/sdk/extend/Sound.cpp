/*
 * Muting and unmuting pass through one static list of handles, so every caller shares the same
 * state and SoundOpen() undoes the latest SoundMute().
 */
#include "game/sdk/extend/Sound.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/scene/Scene.h"

namespace Qs::Extend {

// A friend of Sound, since the list is private.
struct SoundReset {
    static void reset() { Sound::remembered.clear(); }
};

namespace {
// The list is static, so it outlives an engine; this hooks its clearing into the engine's
// static-state reset.
engine::StaticState::Registrar resetSound{[] { SoundReset::reset(); }};
} // namespace

void Sound::SoundMute() {
    remembered.clear();
    if (!engine::Engine::exists())
        return;
    for (engine::AudioSource* source :
         engine::Engine::get().scene().findBehaviours<engine::AudioSource>(true)) {
        if (source->mute())
            continue;
        remembered.emplace_back(source);
        source->setMute(true);
    }
}

void Sound::SoundOpen() {
    for (const auto& handle : remembered)
        if (engine::AudioSource* source = handle.get())
            source->setMute(false);
    remembered.clear();
}

size_t Sound::RememberedCount() {
    size_t count = 0;
    for (const auto& handle : remembered)
        if (handle)
            ++count;
    return count;
}

} // namespace Qs::Extend
