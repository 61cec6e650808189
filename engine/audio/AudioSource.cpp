/*
 * Holds a source's settings and turns its enable, disable and destroy events into calls on the
 * sound system. A play goes to the current engine's AudioSystem, which fills in playing_, voice_,
 * endTime_ and system_. Later changes and stops go to system_, because the voice id means
 * something only to the system that gave it out.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/util/JsonReader.h"

#include <algorithm>
#include <optional>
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
    // Stops before the swap: replacing clip_ may drop the last reference to the old clip, and its
    // decoded data, while the voice still uses them.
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
    // A stopped source has no voice to change; its new settings are read by the next
    // startSource().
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
    // Volume 0.5 with scale 3 gives 1.5, clamped to 1.
    if (AudioSystem* a = audioSystem())
        a->playOneShot(*this, *clip, mute_ ? 0.0f : std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::load(const nlohmann::json& props, JsonReader& in, const std::string& at) {
    std::optional<std::string> clip;
    in.string(props, "clip", at, clip);
    if (clip) {
        // Checked first because Engine::get() asserts when there is no engine.
        if (!Engine::exists())
            in.error(JsonReader::child(at, "clip"), "no engine to load the clip from");
        else if (!(clip_ = Engine::get().resources().loadClip(*clip)))
            in.error(JsonReader::child(at, "clip"), "sound clip not found: " + *clip);
    }
    in.number(props, "volume", at, volume_);
    // The value was read straight into the field, past the clamp in setVolume().
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    in.boolean(props, "loop", at, loop_);
    in.boolean(props, "mute", at, mute_);
    in.boolean(props, "playOnAwake", at, playOnAwake_);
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
