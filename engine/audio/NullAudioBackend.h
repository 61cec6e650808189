// The silent back end: accepts everything, plays nothing. AudioSystem keeps the state.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    [[nodiscard]] std::string name() const override { return "null"; }
    int startVoice(AudioClip& clip, float volume, bool loop) override;
    void setVoice(int, float, bool) override {}
    void stopVoice(int) override {}
    void playOneShot(AudioClip&, float) override {}

private:
    int next_ = 0;
};

} // namespace engine
