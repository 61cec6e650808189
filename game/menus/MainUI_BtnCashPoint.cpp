/*
 * Shows the cash balance and brings up one of two hints when it changes. A one-second loop drives
 * Refresh, which asks Wanted for visibility, writes the amount and picks the hint, with TipTarget
 * giving the goal to count towards. MainUI also reaches Refresh through the static inst when the
 * cash layer is switched. lastShown_ and hideTimer_ carry the state from one look to the next.
 */
#include "game/menus/MainUI_BtnCashPoint.h"

#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoFormat.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"

#include <cmath>
#include <string>
#include <utility>

namespace Tankorb {

MainUI_BtnCashPoint::MainUI_BtnCashPoint(uikit::UiObject* obj_) : BaseComponent(obj_) {
    inst = this;
    showHint("tip", false);
    showHint("tipGold", false);
    if (uikit::UiObject* tixian = GetChild("btnTixian"))
        tixian->onClick([this] {
            if (!hasDispose && HongbaoData::showTixianWin)
                HongbaoData::showTixianWin({});
        });
    doLoopBegin(1.0f, [this] { Refresh(); });
}

MainUI_BtnCashPoint::~MainUI_BtnCashPoint() {
    if (!hasDispose)
        MainUI_BtnCashPoint::Dispose();
}

bool MainUI_BtnCashPoint::Wanted() {
    if (!PlayerCashPoint::isEnabled || GameCtrl::isOverSeaVersion || HongbaoData::tixianConfigs.empty())
        return false;
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    // The compare is strict: a balance equal to the cap hides the button.
    return cp.cashTotal() < cp.getMaxCashTotal();
}

float MainUI_BtnCashPoint::TipTarget() {
    if (const float notDone = HongbaoData::GetSpecialHongbaoConfNotComplete(); notDone > 0.0f)
        return notDone;
    if (HongbaoData::GetSpecialHongbaoConf() > 0.0f)
        return PlayerCashPoint::CASHES[0] + PlayerCashPoint::MAX_CASH_ADDITION;
    return PlayerCashPoint::CASHES[0];
}

void MainUI_BtnCashPoint::showHint(const char* name, bool show) {
    if (uikit::UiObject* hint = GetChild(name))
        hint->setVisible(show);
}

void MainUI_BtnCashPoint::Refresh() {
    if (hasDispose)
        return;
    const bool show = Wanted();
    SetVisible(show);
    if (!show)
        return;
    const float total = PlayerCashPoint::inst().cashTotal();
    if (uikit::UiObject* amount = GetChild("amount"))
        amount->setText(HongbaoFormat::F2(total) + "元");
    // An unchanged balance leaves a running hint and its timer alone. The start value -1 differs
    // from a balance of 0, so even an empty balance gets its hint on the first visible look.
    if (total == lastShown_)
        return;
    lastShown_ = total;
    showHint("tip", false);
    showHint("tipGold", false);
    bool shown = false;
    if (total < PlayerCashPoint::TIP_CASH) {
        showHint("tipGold", true);
        shown = true;
    } else {
        // Whole yuan: a missing 0.01 still counts as 1.
        const float missing = std::ceil(TipTarget() - total - 1e-4f);
        // A balance of 7.99 against a target of 10 gives ceil(2.0099) = 3. The small subtraction
        // keeps float noise just above a whole number from adding another yuan. At or past the
        // target no hint comes.
        if (missing > 0.0f) {
            // The bubble's text ("tip/title"; a bare text field "tip" also does).
            uikit::UiObject* tip = GetChild("tip/title");
            if (!tip)
                tip = GetChild("tip");
            if (tip)
                tip->setText(HongbaoFormat::Fill("fmtTipCashNeededInt", HongbaoFormat::UpTo2(missing)));
            showHint("tip", true);
            shown = true;
        }
    }
    // The previous hint's timer must go first, or it would hide the new hint before its full time.
    if (hideTimer_ != 0)
        clearTimer(std::exchange(hideTimer_, 0));
    if (shown)
        hideTimer_ = doOnce(SECONDS_HIDE_TIP, [this] {
            hideTimer_ = 0;
            showHint("tip", false);
            showHint("tipGold", false);
        });
}

void MainUI_BtnCashPoint::Dispose() {
    if (hasDispose)
        return;
    // A newer button may already have taken inst; only the current holder clears it.
    if (inst == this)
        inst = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb
