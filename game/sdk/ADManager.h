// The advertising manager (the behaviour on the scene object "ADManager"): opens placements
// through its platform implementation and keeps the result callbacks of rewarded videos until
// the SDK's message "VideoCallBack" ("name#true" / "name#false") arrives; "AdClicked" carries
// the name of a clicked ad. Sounds that were playing unmuted are muted while a video with a
// callback is open and given back by its result (Qs::Extend::Sound).
// On the desktop, readiness and results come from the desktop SDK's configuration as a device's
// would (ADPc), so the game runs the same paths there.
#pragma once

#include "game/sdk/ADBase.h"
#include "game/sdk/extend/MonoSingleton.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Qs {

class ADManager : public Extend::MonoSingleton<ADManager, ADBase> {
public:
    using VideoCallback = std::function<void(bool)>;
    using ClickCallback = std::function<void(const std::string&)>;
    // Screen size in pixels, for native ads placed in UI units.
    using ScreenSizeFn = std::function<std::pair<int, int>()>;

    // Opens the placement if it is ready. With a callback, the callback is registered for the
    // video's result and the scene's unmuted sounds are muted until it comes. Returns whether the
    // ad was asked to open: false for an ad that is not ready, which then gets no result (the
    // callback is neither kept nor called).
    bool OpenAd(std::string_view adName, VideoCallback callBackFun = {});
    // A native ad in a rectangle of screen pixels ("openYsAd").
    void OpenAd(std::string_view adName, int width, int height, int x, int y);
    // A native ad in a rectangle of a window of winSizeW x winSizeH units (the UI's design
    // size), scaled to screen pixels and truncated.
    void OpenAd(std::string_view adName, float width, float height, float x, float y, float winSizeW,
                float winSizeH);
    void CloseAd(std::string_view adName);
    [[nodiscard]] bool IsAdReady(std::string_view adName);
    [[nodiscard]] bool IsAdBeOpenInLevel(std::string_view adName, int level);

    // Adds a callback to those pending for the ad (one result calls them all in the order they
    // were added). A null callback throws std::invalid_argument "AddCallBackFun callBackFun is null !".
    void AddCallBackFun(std::string_view adName, VideoCallback callBackFun);
    [[nodiscard]] bool HasPendingCallback(std::string_view adName) const;

    void RegisterAdClickedCallFun(ClickCallback callFun) { adClickFun = std::move(callFun); }
    void UnRegisterAdClickedCallFun() { adClickFun = nullptr; }

    // --- results from the SDK ---
    // "name#true" or "name#false": unmutes the sounds muted for the ad, then calls and drops the
    // callbacks pending for the name. A result whose second part is not a boolean is logged as
    // malformed and leaves the callbacks pending.
    void VideoCallBack(std::string_view param);
    void AdClicked(std::string_view adName);
    bool onMessage(std::string_view method, std::string_view arg) override;

    // Where the screen size comes from; the window layer installs its own. Without one (headless)
    // the screen is taken to be the UI's design size, 750 x 1334. Reset between tests.
    static void SetScreenSize(ScreenSizeFn screenSize);
    [[nodiscard]] static std::pair<int, int> ScreenSize();

private:
    std::map<std::string, VideoCallback, std::less<>> callFunDt;
    ClickCallback adClickFun;
};

} // namespace Qs
