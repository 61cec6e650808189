/*
 * Keeps the list of playing sources, their state fields and the back end's voices in step.
 * Starting, changing and stopping a source pass through here, and update() ends non-looping plays
 * by comparing game time with the end time set at the start. One-shots are recorded and forwarded
 * but not tracked, so they do not appear in playing().
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(bool headless) {
    if (headless) {
        backend_ = std::make_unique<NullAudioBackend>();
        return;
    }
    auto mixer = std::make_unique<MixerAudioBackend>();
    std::string error;
    if (mixer->open(error)) {
        backend_ = std::move(mixer);
    } else {
        logf("audio: cannot open the sound device ({}); playing silently", error);
        backend_ = std::make_unique<NullAudioBackend>();
        failedMixer_ = std::move(mixer);
    }
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // The other methods call backend_ without a null check, so it must be set.
    if (!backend_)
        backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
    for (auto& h : sources_)
        if (AudioSource* s = h.get()) {
            // Sources can outlive the system; clearing these fields keeps their later stop() or
            // destructor from calling a system that is gone.
            s->playing_ = false;
            s->voice_ = -1;
            s->system_ = nullptr;
        }
}

double AudioSystem::now() const {
    return time_ ? time_->time() : now_;
}

std::vector<AudioSystem::Voice> AudioSystem::playing() const {
    std::vector<Voice> out;
    for (const auto& h : sources_) {
        const AudioSource* s = h.get();
        if (!s || !s->playing_)
            continue;
        out.push_back({s, s->clip_ ? s->clip_->name() : "", s->volume_, s->loop_, s->mute_});
    }
    return out;
}

bool AudioSystem::isPlaying(std::string_view clipName) const {
    for (const Voice& v : playing())
        if (v.clip == clipName)
            return true;
    return false;
}

void AudioSystem::startSource(AudioSource& source) {
    // The old system stops the voice first, as its id belongs to that back end. The second stop
    // makes a restart possible and keeps the source from being listed twice.
    if (source.system_ && source.system_ != this)
        source.system_->stopSource(source);
    stopSource(source);
    source.system_ = this;
    // The voice may be -1 when the back end could not play the clip; the source still counts as
    // playing until its end time.
    source.voice_ = backend_->startVoice(*source.clip_, source.effectiveVolume(), source.loop_);
    source.playing_ = true;
    // A 2.5 s clip started at 12.0 ends at 14.5. It is set for looping plays too, so it is ready
    // if looping is turned off.
    source.endTime_ = now() + source.clip_->length();
    sources_.emplace_back(&source);
}

void AudioSystem::updateSource(AudioSource& source) {
    if (source.playing_)
        backend_->setVoice(source.voice_, source.effectiveVolume(), source.loop_);
}

void AudioSystem::stopSource(AudioSource& source) {
    if (source.playing_)
        backend_->stopVoice(source.voice_);
    source.playing_ = false;
    source.voice_ = -1;
    std::erase_if(sources_, [&](const ObjectHandle<AudioSource>& h) { return !h || h.get() == &source; });
}

void AudioSystem::playOneShot(AudioSource& /*source*/, AudioClip& clip, float volume) {
    oneShots_.push_back({clip.name(), volume, now()});
    backend_->playOneShot(clip, volume);
}

void AudioSystem::update(double gameTime) {
    now_ = gameTime;
    // A copy: stopping edits the list.
    std::vector<ObjectHandle<AudioSource>> list = sources_;
    for (auto& h : list) {
        AudioSource* s = h.get();
        // The small margin absorbs rounding in the summed frame times, which could otherwise delay
        // the stop by a frame.
        if (s && s->playing_ && !s->loop_ && gameTime + 1e-9 >= s->endTime_)
            stopSource(*s);
    }
    std::erase_if(sources_, [](const ObjectHandle<AudioSource>& h) { return !h; });
}

} // namespace engine
