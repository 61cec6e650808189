// Silences the scene around an advertisement and gives the sound back afterwards: SoundMute()
// mutes every sound source that is not muted yet and remembers which ones it muted; SoundOpen()
// unmutes those that still exist. Sources the game had muted itself stay muted.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/ObjectHandle.h"

#include <cstddef>
#include <vector>

namespace Qs::Extend {

class Sound {
public:
    Sound() = delete;

    // Forgets the previous list, then mutes and remembers every unmuted source of the current
    // engine's scene (inactive objects included: a source switched on during the ad stays silent).
    static void SoundMute();
    // Unmutes every remembered source that still exists, and forgets the list.
    static void SoundOpen();
    // How many remembered sources still exist.
    [[nodiscard]] static size_t RememberedCount();

private:
    // Handles, not pointers: a remembered source may be destroyed (a scene load) before SoundOpen.
    static inline std::vector<engine::ObjectHandle<engine::AudioSource>> remembered;
    friend struct SoundReset;
};

} // namespace Qs::Extend
