// One named, long-running sound of the audio player (music or a looping effect): a plain record.
#pragma once

#include "game/audio/AudioType.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ObjectHandle.h"

#include <string>

namespace Tankorb {

struct AudioInfo {
    AudioType type = AudioType::Sound;
    // The name it was started under (the clip's resource name); Stop finds it by this name.
    std::string url;
    // The engine source playing it. Owned by the scene object it was added to, so this is a
    // handle: it reads null if that object was destroyed behind the player's back.
    engine::ObjectHandle<engine::AudioSource> audio;
    bool loop = false;
    // Its own volume factor, multiplied by the type's factor whenever volumes are applied.
    float volume = 1.0f;
};

} // namespace Tankorb
