/*
 * All showing and hiding after construction goes through setShowing(), which ignores repeats and
 * restarts the count on a real change. onSecond() advances that count and hides the tip when time
 * is up.
 */
#include "game/menus/MainUI_TipLevel.h"

#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "uikit/UiObject.h"

namespace Tankorb {

MainUI_TipLevel::MainUI_TipLevel(uikit::UiObject* obj_) : BaseComponent(obj_) {
    inst = this;
    if (obj)
        obj->setText(GameStrings::Get("tipUpgradeForCash"));
    // Hidden until the cash layer asks for it.
    if (obj)
        obj->setVisible(false);
    // If the tip is not due, setShowing(false) returns early because isShowing is already false;
    // that is why the object is hidden directly above.
    ShowTip();
}

MainUI_TipLevel::~MainUI_TipLevel() {
    if (inst == this)
        inst = nullptr;
}

void MainUI_TipLevel::ShowTip() {
    setShowing(PlayerCashPoint::isEnabled && PlayerData::me().level() < DataConfig::LEVEL_COUNT());
}

void MainUI_TipLevel::HideTip() {
    setShowing(false);
}

void MainUI_TipLevel::setShowing(bool show) {
    // A second ShowTip() at second 20 returns here, so the tip still goes at second 30.
    if (hasDispose || show == isShowing)
        return;
    isShowing = show;
    if (obj)
        obj->setVisible(show);
    clearTimer(countTimer_);
    countTimer_ = 0;
    count = 0;
    if (show)
        countTimer_ = doLoop(1.0f, [this] { onSecond(); });
}

void MainUI_TipLevel::onSecond() {
    // Ticks 1 to 29 only count; tick 30 hides the tip, which also clears the timer making this
    // call.
    if (++count >= SECONDS_HIDE)
        HideTip();
}

void MainUI_TipLevel::Dispose() {
    if (hasDispose)
        return;
    if (inst == this)
        inst = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb
