// The common ground of the windows that end a chapter or a run: the advertisements they hold (a
// native ad strip and an interstitial), which are closed when another window opens over this one
// and at the latest when the window leaves; a guard that lets one of a window's actions (a
// button, a finished video) start only once; and the way back to the main scene.
#pragma once

#include "game/ui/BaseWindow.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {
class UiObject;
}

namespace Tankorb {

class AD_Plaque;
class AD_YuanSheng;

class BattleResultWin : public BaseWindow {
public:
    // Listens to the windows opened after this one ("WINDOW_OPENED").
    BattleResultWin();

    // Closes the interstitial and the native ad this window holds; each is closed once and then
    // forgotten.
    void CloseAds();
    // Closes the ads and this window at once (no closing animation), closes the battle HUD and
    // loads the main scene.
    void BackToMainScene();
    // Closes the ads before the window goes, whichever way it leaves.
    void Dispose() override;

    // The ads of the window (child components), null when it holds none (or they were closed).
    AD_Plaque* adPlaque = nullptr;
    AD_YuanSheng* adYuanSheng = nullptr;

    // award_Vectory of tank `tankId` (0 for a tank without a row), and of the tank in use.
    [[nodiscard]] static int TankAward(int tankId);
    [[nodiscard]] static int TankAwardInUse();
    // "x" followed by the number: the amount on a reward button.
    [[nodiscard]] static std::string TimesText(uint64_t amount);
    // The tank bonus line under the get button ("fmtBattleSuccTankAward" filled with `bonus`).
    [[nodiscard]] static std::string TankBonusText(int64_t bonus);

protected:
    // The native ad of the result moment, "yuans", in the strip "bannerAD" (not shown yet).
    void AddYuanSheng();
    // Shows the native ad, unless a window that opened over this one is still open (the strip
    // would be drawn over it).
    void ShowYuanSheng();
    // The interstitial `adName`, shown at once when `show`.
    void AddPlaque(std::string_view adName, bool show);
    // True the first time only: the reward or the way out of a window starts once, whichever
    // button or video result asks first.
    [[nodiscard]] bool StartOnce();
    // Sets the page of a controller of the body; nothing when it has no such controller.
    void SetController(std::string_view name, int page);
    [[nodiscard]] int ControllerPage(std::string_view name) const;
    // Binds a tap of the named child of the body; nothing when it is missing.
    void OnClick(std::string_view child, std::function<void()> handler);
    // Puts the text into the named child and centres it horizontally in the body (a text that
    // takes the width of its text).
    void SetTextCentred(std::string_view child, std::string_view text);
    // Sets the text of the named child of the body (a text, a label or a button's title).
    void SetText(std::string_view child, std::string_view text);
    // The window's own reward flow has ended (after the congratulation window, say): back to the
    // main scene, unless the window was disposed meanwhile (the scene was left another way).
    [[nodiscard]] std::function<void()> BackToMainSceneLater();

    bool started = false;

private:
    void onWindowOpened(const std::any& sender);
    [[nodiscard]] bool isCovered() const;

    // Windows that opened over this one (checked with IsAlive before use).
    std::vector<const BaseWindow*> coveringWindows_;
};

} // namespace Tankorb
