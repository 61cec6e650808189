/*
 * Forwards advertising calls to ADManager and silences the game around rewarded videos. The calls
 * look the manager up afresh and log first, so a request shows in the log even when there is no
 * manager. OpenAdVideo() pairs its mute with one unmute, made either by the video's result or at
 * once when the video does not open. SoundMute() normally acts on the scene's sound sources, but a
 * handler in callbackSoundMute takes over for a single call.
 */
#include "game/ads/ADUtils.h"

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/scene/Scene.h"
#include "game/sdk/ADManager.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetADUtils{[] { ADUtils::callbackSoundMute = nullptr; }};

void logOperation(std::string_view operation, std::string_view adName) {
    engine::logf("ADUtils: {}->adName is {}", operation, adName);
}
} // namespace

void ADUtils::OpenAd(std::string_view adName) {
    logOperation("OpenAd", adName);
    if (Qs::ADManager* manager = Qs::ADManager::Instance())
        (void)manager->OpenAd(adName);
}

void ADUtils::OpenAdVideo(std::string_view adName, std::function<void(bool)> callFun) {
    logOperation("OpenAdVideo", adName);
    // Muting comes before opening: done afterwards, it would silence the game for good if the
    // result had already arrived during OpenAd().
    SoundMute(true);
    Qs::ADManager* manager = Qs::ADManager::Instance();
    // A missing manager counts as an ad that did not open. In the result callback the sounds come
    // back before `callFun` runs, so they are restored whatever the caller does there.
    const bool opened = manager && manager->OpenAd(adName, [callFun = std::move(callFun)](bool watched) {
        SoundMute(false);
        if (callFun)
            callFun(watched);
    });
    // No result will ever come for an ad that did not open: unmute now rather than leaving the
    // game silent until some later video's result.
    if (!opened)
        SoundMute(false);
}

void ADUtils::CloseAd(std::string_view adName) {
    logOperation("CloseAd", adName);
    if (Qs::ADManager* manager = Qs::ADManager::Instance())
        manager->CloseAd(adName);
}

bool ADUtils::IsAdReady(std::string_view adName) {
    logOperation("IsAdReady", adName);
    Qs::ADManager* manager = Qs::ADManager::Instance();
    // Without a manager no ad is ready, so callers get false rather than an error.
    return manager && manager->IsAdReady(adName);
}

bool ADUtils::IsAdBeOpenInLevel(std::string_view adName, int level) {
    logOperation("IsAdBeOpenInLevel", adName);
    Qs::ADManager* manager = Qs::ADManager::Instance();
    return manager && manager->IsAdBeOpenInLevel(adName, level);
}

void ADUtils::NativeADAdapter(std::string_view adName, float width, float height, float x, float y,
                              float WINSIZE_Width, float WINSIZE_Height) {
    logOperation("NativeADAdapter", adName);
    if (Qs::ADManager* manager = Qs::ADManager::Instance())
        manager->OpenAd(adName, width, height, x, y, WINSIZE_Width, WINSIZE_Height);
}

void ADUtils::OpenAdYuanSheng(std::string_view adName, int width, int height, int x, int y) {
    logOperation("OpenAdYuanSheng", adName);
    if (Qs::ADManager* manager = Qs::ADManager::Instance())
        manager->OpenAd(adName, width, height, x, y);
}

void ADUtils::SoundMute(bool isMute) {
    const char* value = isMute ? "true" : "false";
    engine::logf("ADUtils: sound->mute {}", value);
    if (callbackSoundMute) {
        // The handler is taken out before it is called, so one that sets callbackSoundMute again
        // keeps its new value for the next call. In OpenAdVideo() a handler set beforehand
        // receives the mute (true), and the later unmute goes to the sound sources.
        auto handler = std::exchange(callbackSoundMute, nullptr);
        handler(isMute);
        return;
    }
    // Without an engine there is no scene to search, and Engine::get() must not be reached.
    if (!engine::Engine::exists())
        return;
    const auto sources = engine::Engine::get().scene().findBehaviours<engine::AudioSource>(true);
    // Mutes are not counted: after two calls with true, a single call with false unmutes the
    // sources.
    for (engine::AudioSource* source : sources)
        source->setMute(isMute);
    engine::logf("ADUtils: sound->mute {} count: {}", value, sources.size());
}

} // namespace Tankorb
