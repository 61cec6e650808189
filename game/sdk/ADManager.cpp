/*
 * Passes ad requests to the platform object in mInterface and brings its answers back to the game.
 * A rewarded video's callback waits in callFunDt under the ad's name until onMessage() delivers a
 * "VideoCallBack" text of the form name#result, which removes the callback and runs it. Sound is
 * muted when an ad opens with a callback and opened again when the answer arrives. Without a
 * platform object, ads are not ready and requests to open or close them have no effect.
 */
#include "game/sdk/ADManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/sdk/extend/Sound.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace Qs {
namespace {
// A function-local static is built on first use, so it can be set or reset whatever order the
// source files are initialised in.
ADManager::ScreenSizeFn& screenSizeFn() {
    static ADManager::ScreenSizeFn fn;
    return fn;
}

engine::StaticState::Registrar resetScreenSize{[] { screenSizeFn() = nullptr; }};

// "true" / "false" in any letter case, surrounding blanks ignored; anything else is no boolean.
std::optional<bool> parseBool(std::string_view text) {
    // The cast matters because std::isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    return std::nullopt;
}
} // namespace

bool ADManager::OpenAd(std::string_view adName, VideoCallback callBackFun) {
    engine::log("ADManger OpenAd : " + std::string(adName));
    // Checked first, so a refused ad leaves no callback waiting and the sound untouched.
    if (!IsAdReady(adName))
        return false;
    if (callBackFun) {
        // Stored and muted before the platform is called, so an answer that arrives during the
        // call finds its callback.
        AddCallBackFun(adName, std::move(callBackFun));
        Extend::Sound::SoundMute();
    }
    if (mInterface)
        mInterface->OpenAd(adName);
    return true;
}

void ADManager::OpenAd(std::string_view adName, int width, int height, int x, int y) {
    if (mInterface)
        mInterface->OpenAd(adName, width, height, x, y);
}

void ADManager::OpenAd(std::string_view adName, float width, float height, float x, float y, float winSizeW,
                       float winSizeH) {
    engine::logf("winSizeW:{} winSizeH:{}", winSizeW, winSizeH);
    const auto [screenW, screenH] = ScreenSize();
    // Scales from window units to screen pixels: a window 375 wide on a 750 pixel screen gives sx
    // = 2, so a width of 100 becomes 200. Both window sizes must be nonzero; fractions of a pixel
    // are cut off.
    const float sx = static_cast<float>(screenW) / winSizeW;
    const float sy = static_cast<float>(screenH) / winSizeH;
    const int w = static_cast<int>(width * sx);
    const int h = static_cast<int>(height * sy);
    const int px = static_cast<int>(x * sx);
    const int py = static_cast<int>(y * sy);
    engine::logf(" w: {}  h:{}  x:{}  y:{}, {},{}", w, h, px, py, screenW, screenH);
    OpenAd(adName, w, h, px, py);
}

void ADManager::CloseAd(std::string_view adName) {
    if (mInterface)
        mInterface->CloseAd(adName);
}

bool ADManager::IsAdReady(std::string_view adName) {
    return mInterface && mInterface->IsAdReady(adName);
}

bool ADManager::IsAdBeOpenInLevel(std::string_view adName, int level) {
    return mInterface && mInterface->IsAdBeOpenInLevel(adName, level);
}

void ADManager::AddCallBackFun(std::string_view adName, VideoCallback callBackFun) {
    if (!callBackFun)
        throw std::invalid_argument("AddCallBackFun callBackFun is null !");
    auto it = callFunDt.find(adName);
    if (it == callFunDt.end()) {
        callFunDt.emplace(std::string(adName), std::move(callBackFun));
        return;
    }
    // Callbacks for the same ad are chained, so one answer runs them all in the order they were
    // added.
    it->second = [earlier = std::move(it->second), later = std::move(callBackFun)](bool watched) {
        earlier(watched);
        later(watched);
    };
}

bool ADManager::HasPendingCallback(std::string_view adName) const {
    return callFunDt.find(adName) != callFunDt.end();
}

void ADManager::VideoCallBack(std::string_view param) {
    // Comes before the parsing, so that a malformed answer also ends the mute.
    Extend::Sound::SoundOpen();
    // Splits at the last '#', so a name may contain one itself: "a#b#true" is ad "a#b" with result
    // true.
    const auto hash = param.rfind('#');
    const std::optional<bool> watched =
        hash == std::string_view::npos ? std::nullopt : parseBool(param.substr(hash + 1));
    if (!watched) {
        engine::log("ADManager VideoCallBack: malformed result \"" + std::string(param) + "\"");
        return;
    }
    auto it = callFunDt.find(param.substr(0, hash));
    if (it == callFunDt.end())
        return;
    // Dropped before the call: a callback may open the same ad again, and one that throws must
    // not stay pending.
    VideoCallback callback = std::move(it->second);
    callFunDt.erase(it);
    callback(*watched);
}

void ADManager::AdClicked(std::string_view adName) {
    if (adClickFun)
        adClickFun(std::string(adName));
}

bool ADManager::onMessage(std::string_view method, std::string_view arg) {
    if (method == "VideoCallBack") {
        VideoCallBack(arg);
        return true;
    }
    if (method == "AdClicked") {
        AdClicked(arg);
        return true;
    }
    // Tells the caller that the message was not one of the two handled here.
    return false;
}

void ADManager::SetScreenSize(ScreenSizeFn screenSize) {
    screenSizeFn() = std::move(screenSize);
}

std::pair<int, int> ADManager::ScreenSize() {
    // The fixed size below serves until SetScreenSize supplies a function, and again after the
    // reset.
    if (const auto& fn = screenSizeFn())
        return fn();
    return {750, 1334};
}

} // namespace Qs
