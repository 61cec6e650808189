#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {
AudioSystem* audioSystem() {
    return Engine::exists() ? &Engine::get().audio() : nullptr;
}
} // namespace

AudioSource::~AudioSource() {
    if (playing_ && system_)
        system_->stopSource(*this);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_)
        return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    pushState();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    pushState();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    pushState();
}

void AudioSource::pushState() {
    if (playing_ && system_)
        system_->updateSource(*this);
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled())
        return;
    if (AudioSystem* a = audioSystem())
        a->startSource(*this);
}

void AudioSource::stop() {
    if (!playing_)
        return;
    if (system_)
        system_->stopSource(*this);
    else
        playing_ = false;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled())
        return;
    if (AudioSystem* a = audioSystem())
        a->playOneShot(*this, *clip, mute_ ? 0.0f : std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::load(const nlohmann::json& props) {
    if (auto it = props.find("clip"); it != props.end()) {
        if (!it->is_string())
            throw std::runtime_error("\"clip\" must be a resource path");
        if (!Engine::exists())
            throw std::runtime_error("no engine to load the clip from");
        clip_ = Engine::get().resources().loadClip(it->get<std::string>());
        if (!clip_)
            throw std::runtime_error("sound clip not found: " + it->get<std::string>());
    }
    volume_ = std::clamp(props.value("volume", volume_), 0.0f, 1.0f);
    loop_ = props.value("loop", loop_);
    mute_ = props.value("mute", mute_);
    playOnAwake_ = props.value("playOnAwake", playOnAwake_);
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_)
        play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace engine
