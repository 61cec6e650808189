// The engine's sound service: keeps the state of every playing source (the same whatever the
// back end, so tests can see what plays) and forwards it to a back end. Headless it uses the
// null back end; windowed it opens SDL2_mixer and falls back to null (with a log line) when the
// device cannot be opened. The failed mixer is kept until the system ends, so that start-up does
// not wait for SDL's audio to shut down again (see MixerAudioBackend::open).
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/scene/ObjectHandle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;
class AudioClip;
class Time;

class AudioSystem {
public:
    // headless: the null back end without touching any device.
    explicit AudioSystem(bool headless);
    // Uses the given back end (tests).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    [[nodiscard]] std::string backendName() const { return backend_->name(); }
    // Where game time is read (one-shot records, the end of non-looping plays). Does not own
    // `time`; it must outlive this system or be reset to null.
    void setTimeSource(const Time* time) { time_ = time; }
    [[nodiscard]] double now() const;

    // What a playing source sounds like now.
    struct Voice {
        const AudioSource* source;
        std::string clip;
        float volume; // the source's volume (mute not applied)
        bool loop;
        bool mute;
    };
    [[nodiscard]] std::vector<Voice> playing() const;
    // Whether a source plays the clip of that name.
    [[nodiscard]] bool isPlaying(std::string_view clipName) const;

    struct OneShot {
        std::string clip;
        float volume; // as heard: 0 when the source was muted
        double time;  // scaled game time of the play
    };
    // Every one-shot play so far, oldest first.
    [[nodiscard]] const std::vector<OneShot>& oneShots() const { return oneShots_; }
    void clearOneShots() { oneShots_.clear(); }

    // --- used by AudioSource ---
    void startSource(AudioSource& source);
    void updateSource(AudioSource& source);
    void stopSource(AudioSource& source);
    void playOneShot(AudioSource& source, AudioClip& clip, float volume);

    // --- driven by the frame loop: stops non-looping sources whose clip has ended ---
    void update(double gameTime);

private:
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<AudioBackend> failedMixer_; // holds SDL's audio after a failed open; may be null
    std::vector<ObjectHandle<AudioSource>> sources_; // playing sources, in start order
    std::vector<OneShot> oneShots_;
    const Time* time_ = nullptr;
    double now_ = 0.0; // the last update's time, without a time source
};

} // namespace engine
