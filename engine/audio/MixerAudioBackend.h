// Sound through SDL2_mixer. open() initialises SDL audio and the mixer device; clips are
// decoded (Mix_LoadWAV) when first played and kept in the clip's backendData.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Opens the device; on failure returns false with the reason in `error`. Call it once. When
    // SDL's audio came up but no device opened, SDL's audio stays initialised until this back end
    // is destroyed (shutting it down waits up to 100 ms for SDL's hot-plug thread): keep a failed
    // back end for as long as the start-up must not wait.
    bool open(std::string& error);
    [[nodiscard]] std::string name() const override { return "SDL2_mixer"; }
    int startVoice(AudioClip& clip, float volume, bool loop) override;
    void setVoice(int voice, float volume, bool loop) override;
    void stopVoice(int voice) override;
    void playOneShot(AudioClip& clip, float volume) override;

private:
    // A voice is a mixer channel; a channel that ended by itself may since play something else,
    // so stopping checks that it still plays the voice's chunk.
    std::map<int, Mix_Chunk*> voices_;
    bool open_ = false;
    bool subsystemHeld_ = false; // this back end holds one reference to SDL's audio subsystem
};

} // namespace engine
