// The desktop implementation of advertising. A placement is ready when the desktop SDK's file
// lists it (or "adsReadyAll"), and what opens is shown as what it is (AdPresentation, made by
// presentAd, which the game's start-up points at its desktop ad view):
//   - a rewarded video (every name that is not a banner, interstitial or native placement) plays
//     a full-screen placeholder with a countdown for "videoDelay" seconds of real time (a battle
//     paused behind it still gets its result), then answers "VideoCallBack" with "videoWatched",
//     as a device does; the answer arrives as a message on the next frame. With a delay of 0 the
//     answer is sent at once and nothing is shown. A video already playing under the same name is
//     not started again.
//   - an interstitial covers the screen with a close button and closes itself after
//     INTERSTITIAL_SECONDS;
//   - the banner is a labelled strip at the foot of the screen, a native ad a labelled area over
//     its rectangle (screen pixels, taken back to UI units); both stay until CloseAd.
// Only videos answer. The countdowns run as tasks of the ADManager behaviour, whose object is
// kept across scene loads.
#pragma once

#include "engine/task/Task.h"
#include "game/sdk/ADBase.h"
#include "game/sdk/pc/AdPresentation.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Qs {

class ADPc : public ADBase {
public:
    static constexpr double INTERSTITIAL_SECONDS = 3.0;

    ADPc();
    ~ADPc() override;

    // Enters "Qs.ADPc" in the registry of SingletonInterfaceExtend.
    static void Register();

    void OpenAd(std::string_view adName) override;
    // A native ad in a rectangle of screen pixels (the screen of ADManager::ScreenSize()); shown
    // only when the placement is ready.
    void OpenAd(std::string_view adName, int width, int height, int x, int y) override;
    void CloseAd(std::string_view adName) override;
    [[nodiscard]] bool IsAdReady(std::string_view adName) override;
    [[nodiscard]] bool IsAdBeOpenInLevel(std::string_view adName, int level) override;

    // The view shown for the placement, or null (also while no presentAd is installed).
    [[nodiscard]] AdPresentation* ViewOf(std::string_view adName) const;

    // Makes the view of an opened placement: the name, its kind and, for a native ad, its
    // rectangle in UI units. While empty, ads run their course (countdowns, results) unseen.
    using PresentAd = std::function<std::unique_ptr<AdPresentation>(
        std::string adName, AdPresentation::Kind kind, float x, float y, float w, float h)>;
    static inline PresentAd presentAd;

private:
    struct Shown {
        AdPresentation::Kind kind = AdPresentation::Kind::Video;
        std::unique_ptr<AdPresentation> view; // null without presentAd
        engine::TaskHandle countdown;
    };

    void show(std::string_view adName, AdPresentation::Kind kind, float x = 0, float y = 0, float w = 0,
              float h = 0);
    void startCountdown(const std::string& adName, double seconds, std::string result);
    // Takes the view down; `stopCountdown` is false when the countdown itself closes it.
    void close(std::string_view adName, bool stopCountdown = true);
    // Counts down on the view (if it is still shown), then closes it and, for a video, sends the
    // result. The weak pointer tells whether this ADPc still exists.
    static engine::Task countdown(std::weak_ptr<ADPc*> self, std::string adName, double seconds,
                                  std::string result);

    std::map<std::string, Shown, std::less<>> shown_;
    std::shared_ptr<ADPc*> alive_;
};

} // namespace Qs
