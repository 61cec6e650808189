// The tanks window: a tab of tanks and a tab of shell kinds, each a carousel of the entries with
// the one in the middle shown in full (name, power or description, what it takes to unlock) and
// its buttons (use, unlock, try through a video). Opened on the shell tab with a kind centred
// when `info` is given (the new-shell window does this), otherwise on the last tab chosen, which
// is kept under "TanksWin_opt". It drops in from above its place with a short bounce.
#pragma once

#include "game/player/PlayerPaoDan.h"
#include "game/ui/BaseWindow.h"

#include <array>
#include <string_view>

namespace uikit {
class UiController;
}

namespace Tankorb {

class TanksWin_Tank;
class TanksWin_PaoDan;

class TanksWin : public BaseWindow {
public:
    // `info` (may be null) must live as long as the window: PlayerPaoDan's Infos do.
    explicit TanksWin(const PlayerPaoDan::Info* info = nullptr);

    static constexpr std::string_view KEY_OPT = "TanksWin_opt";
    static constexpr int OPT_TANK = 0;
    static constexpr int OPT_PAODAN = 1;

    // The drop-in: from one view height above its place down to it, up by 10 % of the height,
    // down to 5 % above, and back (positions relative to the place, in view heights).
    void OnShown() override;

    const PlayerPaoDan::Info* info = nullptr;
    uikit::UiController* opt = nullptr;
    std::array<float, 4> animPosY{0.0f, -0.1f, -0.05f, 0.0f};
    std::array<float, 4> animTimes{0.2f, 0.07f, 0.05f, 0.1f};
    TanksWin_Tank* tankTab = nullptr;
    TanksWin_PaoDan* paoDanTab = nullptr;

private:
    void onUIComplete();
    void playDropStep(size_t step, float placeY);
};

} // namespace Tankorb
