// The start group of the main screen while the cash layer is on: as the plain group, but the
// endless mode is limited to PlayerModeEndless::TIMES_MAX_PER_DAY runs a day ("btnEndless" reads
// "fmtTitleBtnEndlessCashPoint" with the runs left and is enabled while runs are left). With no
// run left the rewarded video "extra_mfzs" stands behind the button: while one is ready the
// button reads "fmtTitleBtnEndlessAD" and is enabled again, and a video watched to the end starts
// the run. The endless button shows the red-packet effect and the green glow.
#pragma once

#include "game/menus/MainUI_BtnStartGame.h"

namespace Tankorb {

class AD_VideoButtion;
class HongbaoEffects;

class MainUI_BtnStartGameCashPoint : public MainUI_BtnStartGame {
public:
    explicit MainUI_BtnStartGameCashPoint(uikit::UiObject* obj);

    // The once-a-second look at the runs left and the video.
    void RefreshEndless();

    AD_VideoButtion* ad = nullptr;
    HongbaoEffects* effects = nullptr;

protected:
    void onClickEndless() override;

private:
    void onAdPlayed(bool watched);
    void onAdReady(bool ready);
};

} // namespace Tankorb
