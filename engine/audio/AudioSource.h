// A sound source behaviour: plays its clip with volume, loop and mute, and plays one-shot clips
// over it. A non-looping source stops by itself once its clip's length has passed in scaled game
// time. With playOnAwake it starts whenever it becomes enabled on an active object. Disabling
// or destroying it stops it. It plays through the current engine's AudioSystem and stops
// through the one that played it.
// Template properties: {"type": "AudioSource", "clip": "tankorb/sounds/bgm", "volume": 1,
// "loop": false, "mute": false, "playOnAwake": true}.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the source.
    void setClip(std::shared_ptr<AudioClip> clip);
    [[nodiscard]] float volume() const { return volume_; }
    // Clamped to 0..1.
    void setVolume(float volume);
    [[nodiscard]] bool loop() const { return loop_; }
    void setLoop(bool loop);
    [[nodiscard]] bool mute() const { return mute_; }
    void setMute(bool mute);
    [[nodiscard]] bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // (Re)starts the clip from its beginning; nothing without a clip or when not active and enabled.
    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // Plays `clip` once at volume() x volumeScale over whatever this source plays (silent when
    // muted, but still recorded). Ignored for a null clip.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // The volume the listener hears: 0 when muted.
    [[nodiscard]] float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

    void load(const nlohmann::json& props, JsonReader& in, const std::string& at) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    void pushState();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    double endTime_ = 0.0;          // scaled game time at which a non-looping play ends
    int voice_ = -1;                // back end voice id while playing
    AudioSystem* system_ = nullptr; // the system playing it (cleared by that system's end)
};

} // namespace engine
