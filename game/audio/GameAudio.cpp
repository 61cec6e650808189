#include "game/audio/GameAudio.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/scene/Scene.h"

#include <string>

namespace Tankorb {
namespace {
std::unique_ptr<GameAudio>& instance() {
    static std::unique_ptr<GameAudio> player;
    return player;
}

// The player holds handles only, so dropping it leaves the scene's sources to the scene.
engine::StaticState::Registrar resetGameAudio{[] { instance().reset(); }};

// A source that is usable: alive and not waiting for its deferred destruction.
engine::AudioSource* live(const engine::ObjectHandle<engine::AudioSource>& handle) {
    engine::AudioSource* source = handle.get();
    return source && !source->isDestroyed() ? source : nullptr;
}
} // namespace

GameAudio& GameAudio::inst() {
    auto& player = instance();
    if (!player)
        player = std::make_unique<GameAudio>();
    return *player;
}

// --- settings ---

void GameAudio::set_volumeScale(float value) {
    volumeScale_ = value;
    UpdateSoundVolume();
}

void GameAudio::set_volumeSoundScale(float value) {
    volumeSoundScale_ = value;
    applySharedVolume();
    UpdateSoundVolume();
}

void GameAudio::set_isPlaySound(bool value) {
    isPlaySound_ = value;
    switchType(AudioType::Sound, value);
}

void GameAudio::set_isPlayMusic(bool value) {
    isPlayMusic_ = value;
    switchType(AudioType::Music, value);
}

void GameAudio::set_isMute(bool value) {
    isMute_ = value;
    applySharedVolume();
    // With isMute_ already set, this gives 0 when muting and the factors when unmuting.
    UpdateSoundVolume();
}

// --- where sources go ---

engine::GameObject* GameAudio::attachTo() {
    if (engine::GameObject* obj = attachTo_.get(); obj && !obj->isDestroyed())
        return obj;
    if (!engine::Engine::exists())
        return nullptr;
    // Stands in for the UI toolkit's stage object: one object kept across scene loads, so the
    // music and the shared source are not lost when the main and battle scenes are swapped.
    engine::Scene& scene = engine::Engine::get().scene();
    engine::GameObject* stage = scene.findByName(STAGE_OBJECT_NAME, true);
    if (!stage)
        stage = &scene.createObject(std::string(STAGE_OBJECT_NAME));
    scene.dontDestroyOnLoad(*stage);
    SetAttachTo(stage);
    return stage;
}

engine::AudioSource* GameAudio::audio() {
    engine::GameObject* obj = attachTo();
    if (!obj)
        return nullptr;
    if (engine::AudioSource* shared = live(audio_); shared && &shared->gameObject() == obj)
        return shared;
    SetAttachTo(obj);
    return live(audio_);
}

void GameAudio::SetAttachTo(engine::GameObject* obj) {
    if (!obj)
        return;
    attachTo_ = obj->handle();
    // The object's own source is the first one that is not one of the named sources (those may
    // sit on this object too when it was the attachTo object before).
    engine::AudioSource* shared = nullptr;
    for (engine::AudioSource* source : obj->getBehaviours<engine::AudioSource>()) {
        bool named = false;
        for (const AudioInfo& info : audioList_)
            named = named || info.audio.get() == source;
        if (!named) {
            shared = source;
            break;
        }
    }
    if (!shared)
        shared = &obj->addBehaviour<engine::AudioSource>();
    audio_ = engine::ObjectHandle<engine::AudioSource>(shared);
    applySharedVolume();
}

void GameAudio::applySharedVolume() {
    // The engine hears a one-shot at the source's volume x the one-shot's factor, so the shared
    // source carries the sound factor (0 while muted) and PlayOneShotSound passes only volScale.
    if (engine::AudioSource* shared = live(audio_))
        shared->setVolume(isMute_ ? 0.0f : volumeSoundScale_);
}

// --- playing ---

void GameAudio::PlayOneShotSound(const ClipPtr& sound, float volScale) {
    if (!isPlaySound_ || !sound)
        return;
    if (engine::AudioSource* shared = audio())
        shared->playOneShot(sound, volScale);
}

void GameAudio::Play(AudioType type, std::string_view audioName, const ClipPtr& clip, bool isLoop,
                     float volScale) {
    if (audioName.empty() || !clip)
        return;
    dropDeadEntries();
    engine::AudioSource* source = nullptr;
    for (const AudioInfo& info : audioList_) {
        if (info.url == audioName) {
            source = live(info.audio); // reused as it is: it keeps the clip it was made with
            break;
        }
    }
    if (!source) {
        engine::GameObject* obj = attachTo();
        if (!obj)
            return;
        source = &obj->addBehaviour<engine::AudioSource>();
        source->setPlayOnAwake(true);
        source->setClip(clip);
        audioList_.push_back(AudioInfo{type, std::string(audioName),
                                       engine::ObjectHandle<engine::AudioSource>(source), isLoop, volScale});
    }
    source->setLoop(isLoop);
    source->setVolume(isMute_ ? 0.0f : typeScale(type) * volScale);
    if (mayPlay(type) && !source->isPlaying())
        source->play();
}

void GameAudio::PlayMusic(std::string_view audioName, const ClipPtr& clip, bool isLoop, float volScale) {
    Play(AudioType::Music, audioName, clip, isLoop, volScale);
}

void GameAudio::PlaySound(std::string_view audioName, const ClipPtr& clip, bool isLoop, float volScale) {
    Play(AudioType::Sound, audioName, clip, isLoop, volScale);
}

void GameAudio::Stop(std::string_view audioName) {
    for (size_t i = 0; i < audioList_.size(); ++i) {
        if (audioList_[i].url == audioName) {
            removeAt(i);
            return;
        }
    }
}

void GameAudio::StopAll(AudioType type) {
    for (size_t i = audioList_.size(); i-- > 0;)
        if (audioList_[i].type == type)
            removeAt(i);
}

void GameAudio::UpdateSoundVolume() {
    for (const AudioInfo& info : audioList_)
        if (engine::AudioSource* source = live(info.audio))
            source->setVolume(isMute_ ? 0.0f : info.volume * typeScale(info.type));
}

bool GameAudio::mayPlay(AudioType type) const {
    return type == AudioType::Music ? isPlayMusic_ : isPlaySound_;
}

float GameAudio::typeScale(AudioType type) const {
    return type == AudioType::Music ? volumeScale_ : volumeSoundScale_;
}

void GameAudio::switchType(AudioType type, bool play) {
    for (const AudioInfo& info : audioList_) {
        if (info.type != type)
            continue;
        engine::AudioSource* source = live(info.audio);
        if (!source)
            continue;
        if (!play)
            source->stop();
        else if (!source->isPlaying())
            source->play();
    }
}

void GameAudio::removeAt(size_t index) {
    if (engine::AudioSource* source = live(audioList_[index].audio)) {
        source->stop();
        source->scene().destroy(*source);
    }
    audioList_.erase(audioList_.begin() + static_cast<std::ptrdiff_t>(index));
}

void GameAudio::dropDeadEntries() {
    std::erase_if(audioList_, [](const AudioInfo& info) { return live(info.audio) == nullptr; });
}

// --- shortcuts ---

void GameAudio::PlayShortSound(const ClipPtr& clip) {
    inst().PlayOneShotSound(clip, 1.0f);
}

void GameAudio::PlayMusic(std::string_view resName, const ClipPtr& clip) {
    inst().Play(AudioType::Music, resName, clip, true, 1.0f);
}

void GameAudio::PlaySound(std::string_view resName, const ClipPtr& clip) {
    inst().Play(AudioType::Sound, resName, clip, false, 1.0f);
}

void GameAudio::StopMusic(std::string_view resName) {
    inst().Stop(resName);
}

void GameAudio::StopSound(std::string_view resName) {
    inst().Stop(resName);
}

void GameAudio::StopAllMusic() {
    inst().StopAll(AudioType::Music);
}

void GameAudio::StopAllSound() {
    inst().StopAll(AudioType::Sound);
}

void GameAudio::StopAll() {
    StopAllMusic();
    StopAllSound();
}

} // namespace Tankorb
