// The game's facade over advertising: opening, closing and readiness of placements (AdNames)
// through ADManager, and the muting of the game's sounds around a rewarded video. Every
// operation logs its name and the placement ("ADUtils: OpenAd->adName is level_win").
#pragma once

#include <functional>
#include <string_view>

namespace Tankorb {

class ADUtils {
public:
    ADUtils() = delete;

    // When set, the next SoundMute(value) calls it with the value instead of muting, and clears
    // it. The game sets none. Reset between tests.
    static inline std::function<void(bool)> callbackSoundMute;

    // An interstitial or banner: opens without a result callback (if the placement is ready).
    static void OpenAd(std::string_view adName);
    // A rewarded video: mutes the game's sounds and opens the video; its result unmutes them and
    // calls `callFun` with true when it was watched to the end. A video that is not ready opens
    // nothing and never calls `callFun`; its sounds are given back at once.
    static void OpenAdVideo(std::string_view adName, std::function<void(bool)> callFun);
    static void CloseAd(std::string_view adName);
    [[nodiscard]] static bool IsAdReady(std::string_view adName);
    [[nodiscard]] static bool IsAdBeOpenInLevel(std::string_view adName, int level);
    // A native ad in a rectangle of UI units; WINSIZE_* is the UI's size (the design size),
    // scaled to screen pixels by ADManager.
    static void NativeADAdapter(std::string_view adName, float width, float height, float x, float y,
                                float WINSIZE_Width, float WINSIZE_Height);
    // A native ad in a rectangle of screen pixels.
    static void OpenAdYuanSheng(std::string_view adName, int width, int height, int x, int y);

    // Sets the mute flag of every sound source of the scene (see callbackSoundMute).
    static void SoundMute(bool isMute);
};

} // namespace Tankorb
