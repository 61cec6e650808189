/*
 * Hands out rising voice ids from 0 and plays nothing.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

int NullAudioBackend::startVoice(AudioClip&, float, bool) {
    return next_++;
}

} // namespace engine
