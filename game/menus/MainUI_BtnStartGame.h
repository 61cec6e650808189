// The start group of the main screen (plain variant): "btnStart" plays the next normal level
// (after the free-trial offer), "btnEndless" starts the endless mode (no daily limit here) and
// "btnTZ" opens the challenge window from user level 5. Every second the challenge button shows
// the pause left after the last start, or the runs left today, and is enabled while runs are left.
#pragma once

#include "game/ui/BaseComponent.h"

#include <chrono>
#include <string>

namespace Tankorb {

class MainUI_BtnStartGame : public BaseComponent {
public:
    explicit MainUI_BtnStartGame(uikit::UiObject* obj);

    // Closes the main screen, sets the battle mode (BattleCtrl::MODE_…) and loads the battle
    // scene of fortress `sceneId`.
    static void goBattleScene(int sceneId, int battleMode);
    // The fortress of the next battle: a random unlocked one while the random switch is on,
    // else the larger of the one in use and the one lent by a video.
    [[nodiscard]] static int PickLvChengId();
    // The challenge button's title: the pause left as "h:mm:ss" while it runs, else
    // "fmtTitleBtnTiaoZhan" with the runs left out of two.
    [[nodiscard]] static std::string TiaoZhanTitle(int timesLeft, std::chrono::milliseconds untilReset);

    // The once-a-second refresh of the challenge button.
    void RefreshTiaoZhan();

    uikit::UiObject* btnEndless = nullptr;
    uikit::UiObject* btnTZ = nullptr;
    uikit::UiObject* btnStart = nullptr;

protected:
    virtual void onClickEndless();
    // Endless mode: the tutorial step ends, the start is counted, the battle loads.
    void startEndless();

private:
    void onClickTZ();
    void onClickStart();

    // A start was asked for: the screen is on its way out, further taps start nothing.
    bool starting_ = false;
};

} // namespace Tankorb
