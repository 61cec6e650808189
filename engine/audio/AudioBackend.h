// Where sound comes out: the null back end (headless, or no device) or SDL2_mixer.
// Voices are numbered by the back end; -1 means none.
#pragma once

#include <string>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    [[nodiscard]] virtual std::string name() const = 0;
    // Starts the clip; returns a voice id or -1 (nothing audible, not an error).
    virtual int startVoice(AudioClip& clip, float volume, bool loop) = 0;
    virtual void setVoice(int voice, float volume, bool loop) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual void playOneShot(AudioClip& clip, float volume) = 0;
};

} // namespace engine
