#include "game/menus/TiaoZhanWin.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/battle/BattleCtrl.h"
#include "game/config/DataConfig.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <fmt/format.h>

namespace Tankorb {
namespace {

std::string tiaoZhanFormat(std::string_view key, const std::string& arg0, int arg1 = 0) {
    const std::string pattern = GameStrings::Get(key);
    try {
        return fmt::format(fmt::runtime(pattern), arg0, arg1);
    } catch (const fmt::format_error& e) {
        engine::logf("{} does not format: {}", key, e.what());
        return pattern;
    }
}

} // namespace

TiaoZhanWin::TiaoZhanWin() {
    createUI(
        "Tankorb", "TiaoZhanWinUI", [this] { onUIComplete(); }, true, true, true);
}

void TiaoZhanWin::onUIComplete() {
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { Close(); });
    if (uikit::UiObject* ad0 = GetChild("ads/ad0"))
        ad0->setVisible(false);
    ctrlAd = comp ? comp->getController("ad") : nullptr;
    if (ctrlAd)
        ctrlAd->setSelectedIndex(0);
    btnStart = GetChild("btnStart");
    resetTime = GetChild("resetTime");
    progress = GetChild("progress");
    if (btnStart)
        btnStart->onClick([this] { start(); });
    refresh();
    if (hasDispose || times <= 0)
        return;
    ad = AddComp(new AD_VideoButtion(
        GetChild("btnPlay"), std::string(AdNames::VIDEO_TZ_START),
        [this](bool watched) {
            if (watched)
                start();
        },
        [this](bool ready) { setAd(ready); }));
    ad->AutoRefresh();
}

void TiaoZhanWin::setAd(bool ready) {
    // The video is offered only while it is the one way in: a run left, the pause running.
    if (ctrlAd && !hasDispose)
        ctrlAd->setSelectedIndex(ready && times > 0 && btnStart && !btnStart->enabled() ? 1 : 0);
}

void TiaoZhanWin::refresh() {
    if (hasDispose)
        return;
    std::chrono::milliseconds left{0};
    PlayerModeTiaoZhan& mode = PlayerModeTiaoZhan::inst();
    times = mode.GetTimesInfo(left);
    // The best after the day check: on a new day (also one that begins while the window is open)
    // yesterday's best is not today's.
    if (progress)
        progress->setText(tiaoZhanFormat("fmtTiaoZhanProgress", std::to_string(mode.chapterScore()),
                                         PlayerModeTiaoZhan::CHAPTER_COUNT));
    if (btnStart)
        btnStart->setEnabled(times >= 1 && left.count() <= 0);
    if (times <= 0) {
        if (resetTime)
            resetTime->setText(GameStrings::Get("finishedChancesToday"));
        if (ctrlAd)
            ctrlAd->setSelectedIndex(0);
        return; // no more refreshing: nothing changes until tomorrow
    }
    setAd(ad && ad->isReady());
    if (resetTime)
        resetTime->setText(left.count() > 0 ? tiaoZhanFormat("fmtTiaoZhanResetTime", FormatResetTime(left))
                                            : std::string());
    doOnce(1.0f, [this] { refresh(); });
}

std::string TiaoZhanWin::FormatResetTime(std::chrono::milliseconds left) {
    const long long total = std::max<long long>(0, left.count() / 1000);
    return fmt::format("{0}:{1:02}:{2:02}", total / 3600, total / 60 % 60, total % 60);
}

int TiaoZhanWin::PickFortressId() {
    return engine::Engine::get().random().range(1, DataConfig::LV_CHENG_COUNT() + 1);
}

void TiaoZhanWin::DoStartRun() {
    PlayerModeTiaoZhan::inst().DoTiaoZhanStart();
    // The main screen's way into a battle: it closes the main screen, sets the mode and loads
    // the fortress's battle scene.
    MainUI_BtnStartGame::goBattleScene(PickFortressId(), BattleCtrl::MODE_TIAOZHAN);
}

void TiaoZhanWin::start() {
    if (hasDispose || isClosing)
        return;
    // A run needs one of the day's runs left (the video only skips the pause): asked again here,
    // since the last refresh may be up to a second old.
    std::chrono::milliseconds left{0};
    if (PlayerModeTiaoZhan::inst().GetTimesInfo(left) <= 0)
        return;
    CloseImmediate();
    DoStartRun();
}

} // namespace Tankorb
