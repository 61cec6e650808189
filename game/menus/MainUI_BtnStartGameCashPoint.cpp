/*
 * Adds a daily limit to the endless button of the plain start group, with a rewarded video as the
 * way past it. RefreshEndless runs every second and whenever the video reports its readiness, and
 * sets both title and enabled state. A tap starts the run directly while runs are left, otherwise
 * it plays the video, whose result comes back through onAdPlayed. Both ways end in the inherited
 * startEndless.
 */
#include "game/menus/MainUI_BtnStartGameCashPoint.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/cash/HongbaoEffects.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerModeEndless.h"
#include "game/service/TipFloatWin.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>
#include <string>

namespace Tankorb {

MainUI_BtnStartGameCashPoint::MainUI_BtnStartGameCashPoint(uikit::UiObject* obj_)
    : MainUI_BtnStartGame(obj_) {
    effects = AddComp(new HongbaoEffects("MainUI_BtnStartGameCashPoint_effect"));
    effects->Load(GetChild("btnEndless/effect"),
                  std::string(GameCtrl::isOverSeaVersion ? AssetNames::EFFECT_HONGBAO_OVERSEAS
                                                         : AssetNames::EFFECT_HONGBAO));
    effects->Load(GetChild("btnEndless/effectbg"), std::string(AssetNames::EFFECT_GREEN_BUTTON));
    // This loop replaces the endless title the base constructor wrote, which has no run count.
    doLoopBegin(1.0f, [this] { RefreshEndless(); });
}

void MainUI_BtnStartGameCashPoint::RefreshEndless() {
    if (hasDispose || !btnEndless)
        return;
    const int left = PlayerModeEndless::inst().GetTimesLeftToday();
    if (left > 0) {
        std::string title = GameStrings::Get("fmtTitleBtnEndlessCashPoint");
        try {
            title = fmt::format(fmt::runtime(title), left, PlayerModeEndless::TIMES_MAX_PER_DAY);
        } catch (const fmt::format_error&) {
        }
        btnEndless->setText(title);
        btnEndless->setEnabled(true);
        return;
    }
    // The video stands behind the button once the day's runs are used up, while the cash layer
    // is on. It is not bound to the button: the button stays where it is while no video is ready.
    if (!ad && PlayerCashPoint::isEnabled) {
        ad = AddComp(new AD_VideoButtion(
            nullptr, std::string(AdNames::VIDEO_ENTER_ENDLESS), [this](bool watched) { onAdPlayed(watched); },
            [this](bool ready) { onAdReady(ready); }));
        ad->AutoRefresh();
    }
    const bool ready = ad && ad->isReady();
    if (ready) {
        btnEndless->setText(GameStrings::Get("fmtTitleBtnEndlessAD"));
    } else {
        std::string title = GameStrings::Get("fmtTitleBtnEndlessCashPoint");
        try {
            title = fmt::format(fmt::runtime(title), 0, PlayerModeEndless::TIMES_MAX_PER_DAY);
        } catch (const fmt::format_error&) {
        }
        btnEndless->setText(title);
    }
    btnEndless->setEnabled(ready);
}

void MainUI_BtnStartGameCashPoint::onAdReady(bool) {
    // The first answer may come while the button is being made (inside RefreshEndless).
    if (ad)
        RefreshEndless();
}

void MainUI_BtnStartGameCashPoint::onClickEndless() {
    if (hasDispose)
        return;
    // Asked again at the tap, because the title can be up to a second old.
    if (PlayerModeEndless::inst().GetTimesLeftToday() > 0) {
        startEndless();
        return;
    }
    if (ad && ad->isReady())
        ad->onClickMe();
    else
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f); // owned by the open windows' registry
}

void MainUI_BtnStartGameCashPoint::onAdPlayed(bool watched) {
    if (hasDispose)
        return;
    // The runs left are not checked here: the watched video stands in for the missing run.
    // starting_ in startEndless still stops a second start.
    if (watched)
        startEndless();
    else
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f);
}

} // namespace Tankorb
