/*
 * Offers a relive for a few seconds and settles on one of two outcomes: the battle goes on after a
 * watched video, or the pass callback runs. The timer, "btnGo", the ad readiness check and the
 * video result can each end the offer, and decided_ lets the first one win. That one stops the
 * timer and closes the window before it calls out, and later events return early.
 */
#include "game/battle_ui/BattleResultFuhuoWin.h"

#include "engine/core/Log.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/battle/BattleCtrl.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiImage.h"
#include "uikit/UiObject.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace Tankorb {

BattleResultFuhuoWin::BattleResultFuhuoWin(Callback onPass) : callbackOnPass(std::move(onPass)) {
    createUI(
        "Tankorb", "BattleResultFuhuoWinUI", [this] { onUIComplete(); }, true, true, true);
}

void BattleResultFuhuoWin::onUIComplete() {
    if (uikit::UiObject* go = GetChild("btnGo"))
        go->onClick([this] { giveUp(); });
    if (uikit::UiObject* ring = GetChild("circle"))
        circle = ring->as<uikit::UiImage>();
    count = GetChild("count");
    if (count)
        count->setText("");
    startCountDown();
    // Its readiness answer may come at once: without a video the window gives up right here.
    btnPlay = AddComp(new AD_VideoButtion(
        GetChild("btnPlay"), std::string(AdNames::VIDEO_BATTLE_FAIL),
        [this](bool watched) { onAdPlayed(watched); }, [this](bool ready) { onAdReady(ready); },
        [this] { stopCountDown(); }));
    // The refusal is acted on here and not in onAdReady, because at that moment the button was
    // still being constructed and btnPlay was not yet assigned.
    if (noVideoAtOpen_) {
        giveUp();
        return;
    }
    btnPlay->AutoRefresh();
}

// A timer id of 0 means that no loop runs, so a repeated call cannot start a second one.
// countDownTime is left alone, which lets the count resume after a video that was not watched to
// the end.
void BattleResultFuhuoWin::startCountDown() {
    if (countDownTimer_ == 0 && !hasDispose && !decided_)
        countDownTimer_ = doLoop(countDownInterval, [this] { doCountDown(); });
}

void BattleResultFuhuoWin::stopCountDown() {
    if (countDownTimer_ != 0)
        clearTimer(std::exchange(countDownTimer_, 0));
}

void BattleResultFuhuoWin::doCountDown() {
    // A window above this one (a tutorial step, a tip of the top layer) holds the count.
    if (GameCtrl::isShowingLayerUpperWindow())
        return;
    if (countDownTime >= countDownSeconds) {
        if (circle)
            circle->setFillAmount(0.0f);
        if (count)
            count->setText("0");
        stopCountDown();
        giveUp();
        return;
    }
    // With 5 seconds in all and 1.6 gone, fill is 0.68 and 3.4 seconds remain, which ceil shows as
    // 4.
    const float fill = (countDownSeconds - countDownTime) / countDownSeconds;
    if (circle)
        circle->setFillAmount(fill);
    const std::string text = std::to_string(static_cast<int>(std::ceil(countDownSeconds * fill)));
    // The timer steps many times per second while the number changes once, so this comparison
    // keeps the sound to one per new number.
    if (count && count->text() != text) {
        count->setText(text);
        GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_COME_BACK));
    }
    countDownTime += countDownInterval;
}

void BattleResultFuhuoWin::onAdReady(bool ready) {
    // A readiness check while the video plays says nothing about the offer: its result decides.
    if (ready || decided_ || (btnPlay && btnPlay->isAdPlay))
        return;
    if (btnPlay == nullptr) {
        noVideoAtOpen_ = true; // the button's first check, inside its constructor
        return;
    }
    giveUp();
}

void BattleResultFuhuoWin::onAdPlayed(bool watched) {
    if (decided_)
        return;
    if (!watched) {
        startCountDown(); // from where it stopped
        return;
    }
    decided_ = true;
    stopCountDown();
    CloseImmediate();
    if (BattleCtrl* ctrl = BattleCtrl::inst())
        ctrl->FuHuo();
    else
        engine::log("BattleResultFuhuoWin: no battle to relive");
}

void BattleResultFuhuoWin::giveUp() {
    if (decided_)
        return;
    decided_ = true;
    stopCountDown();
    // The callback moves to a local before the window closes, so nothing after CloseImmediate
    // reads a member.
    const Callback onPass = std::move(callbackOnPass);
    callbackOnPass = nullptr;
    CloseImmediate();
    if (!onPass)
        return;
    // giveUp runs inside timer, click and ad handlers; a standard exception from the callback is
    // logged here and does not escape into them.
    try {
        onPass();
    } catch (const std::exception& e) {
        engine::log("提前退出场景。");
        engine::logf("BattleResultFuhuoWin: {}", e.what());
    }
}

} // namespace Tankorb
