// The game's audio player. Short one-shot effects play on one shared sound source; named
// long-running sounds (music, looping effects) each get a sound source of their own on the
// `attachTo` object and can be stopped by name. It also holds the settings' mute switch.
// Clips are loaded and cached by the application controller, which hands them in here.
//
// The player is a process-wide singleton created on first use (`inst()`), reset between tests
// through engine::StaticState. It keeps only handles to the sources it adds: the scene owns
// them, and a source or object destroyed elsewhere is noticed and replaced on the next use.
#pragma once

#include "game/audio/AudioInfo.h"
#include "game/audio/AudioType.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectHandle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Tankorb {

class GameAudio {
public:
    using ClipPtr = std::shared_ptr<engine::AudioClip>;

    // The name of the object new sources go on until SetAttachTo says otherwise.
    static constexpr std::string_view STAGE_OBJECT_NAME = "Stage";

    GameAudio() = default;
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    // The player, created on first use.
    [[nodiscard]] static GameAudio& inst();

    // --- settings ---
    // Volume factor of music; setting it re-applies the volumes of every named source.
    [[nodiscard]] float volumeScale() const { return volumeScale_; }
    void set_volumeScale(float value);
    // Volume factor of sounds (named ones and one-shots); setting it re-applies the volumes.
    [[nodiscard]] float volumeSoundScale() const { return volumeSoundScale_; }
    void set_volumeSoundScale(float value);
    // Whether sounds / music may play; setting it starts (true) or stops (false) every named
    // source of that type.
    [[nodiscard]] bool isPlaySound() const { return isPlaySound_; }
    void set_isPlaySound(bool value);
    [[nodiscard]] bool isPlayMusic() const { return isPlayMusic_; }
    void set_isPlayMusic(bool value);
    // Everything silent: the shared and every named source at volume 0. Unmuting gives the shared
    // source `volumeSoundScale` and every named source its factor times its type's factor.
    [[nodiscard]] bool isMute() const { return isMute_; }
    void set_isMute(bool value);

    // The named sources, in start order.
    [[nodiscard]] const std::vector<AudioInfo>& audioList() const { return audioList_; }

    // Where new sources are added: the object given to SetAttachTo, else the scene object
    // "Stage". Until the UI toolkit provides its stage, the player keeps its own "Stage": found
    // by name or created on first use, and kept across scene loads so music survives a scene
    // change. Null only when no engine is running.
    [[nodiscard]] engine::GameObject* attachTo();
    // The shared source of one-shot sounds: the attachTo object's own sound source (added when
    // it has none). Null only when no engine is running.
    [[nodiscard]] engine::AudioSource* audio();
    // For a non-null object: new sources go on `obj` and one-shots play on its sound source
    // (added if it has none). Named sources already started stay where they are. Does not own
    // `obj`; if it is destroyed, the player falls back to "Stage".
    void SetAttachTo(engine::GameObject* obj);

    // --- playing ---
    // Plays the clip once on the shared source, when sounds may play and the clip is not null:
    // heard at volumeSoundScale x volScale, or 0 when muted.
    void PlayOneShotSound(const ClipPtr& sound, float volScale);
    // Starts the named source `audioName` (created with `clip` if there is none; an existing one
    // keeps its clip). A source that is already playing is not restarted. Nothing for an empty
    // name or a null clip.
    void Play(AudioType type, std::string_view audioName, const ClipPtr& clip, bool isLoop, float volScale);
    void PlayMusic(std::string_view audioName, const ClipPtr& clip, bool isLoop, float volScale);
    void PlaySound(std::string_view audioName, const ClipPtr& clip, bool isLoop, float volScale);
    // Stops the first named source of that name, destroys its sound source and drops its entry;
    // nothing when there is none.
    void Stop(std::string_view audioName);
    // The same for every named source of the type, from the last started to the first.
    void StopAll(AudioType type);
    // Every named source gets its factor x volumeSoundScale (sounds) or x volumeScale (music);
    // 0 while muted.
    void UpdateSoundVolume();

    // --- shortcuts on inst() ---
    static void PlayShortSound(const ClipPtr& clip);                      // one-shot, factor 1
    static void PlayMusic(std::string_view resName, const ClipPtr& clip); // music, looping, factor 1
    static void PlaySound(std::string_view resName, const ClipPtr& clip); // sound, once, factor 1
    static void StopMusic(std::string_view resName);
    static void StopSound(std::string_view resName);
    static void StopAllMusic();
    static void StopAllSound();
    // Music first, then sounds.
    static void StopAll();

private:
    [[nodiscard]] bool mayPlay(AudioType type) const;
    [[nodiscard]] float typeScale(AudioType type) const;
    // Starts (or stops) every live named source of the type.
    void switchType(AudioType type, bool play);
    // The shared source's volume: 0 while muted, else the sound factor (see PlayOneShotSound).
    void applySharedVolume();
    // Stops and destroys the entry's source (if it still lives) and erases the entry.
    void removeAt(size_t index);
    // Drops entries whose source was destroyed elsewhere.
    void dropDeadEntries();

    float volumeScale_ = 1.0f;
    float volumeSoundScale_ = 1.0f;
    bool isPlaySound_ = true;
    bool isPlayMusic_ = true;
    bool isMute_ = false;
    std::vector<AudioInfo> audioList_;
    engine::ObjectHandle<engine::GameObject> attachTo_;
    engine::ObjectHandle<engine::AudioSource> audio_;
};

} // namespace Tankorb
