/*
 * Runs a packet of points from its first display to its closing. The points are credited while the
 * window is set up; a click on open then goes straight to open() when there is no placement, or
 * through the video button, whose result arrives in onAdPlayed. HongbaoBg plays the opening and
 * calls showOpened at its end, which alone sets isOpened. Closing is refused while the opening
 * plays, and the callback receives isOpened as it stood at closing.
 */
#include "game/cash/HongbaoGoldWin.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/cash/HongbaoAwardGoldWin.h"
#include "game/cash/HongbaoBg.h"
#include "game/cash/HongbaoFormat.h"
#include "game/cash/HongbaoTipNeed.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"
#include "game/service/TipFloatWin.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace Tankorb {

HongbaoGoldWin::HongbaoGoldWin(int amount_, std::string adName_, CloseCallback cbOnClose_)
    : amount(amount_), adName(std::move(adName_)), cbOnClose(std::move(cbOnClose_)), shownAmount_(amount_) {
    createUI_TopTop(
        "Tankorb", "HongbaoGoldWinUI", [this] { onUIComplete(); }, true, true, true);
}

void HongbaoGoldWin::onUIComplete() {
    tipNeed = AddComp(new HongbaoTipNeed(GetChild("tipNeed")));
    bg = AddComp(new HongbaoBg(
        GetChild("bg"), std::string(EFFECT_BTN_OPEN), std::string(), [this] { onClickClose(); },
        [this] { onClickOpen(); }));
    if (uikit::UiController* opened = comp ? comp->getController("opened") : nullptr)
        opened->setSelectedIndex(0);
    // Rounded up to whole yuan. The small subtraction absorbs float noise: 30.00001 would
    // otherwise show as 31, while 0.3 still shows as 1.
    if (uikit::UiObject* need = GetChild("tipNeed/title"))
        need->setText(HongbaoFormat::Fill("fmtTipCashFull",
                                          HongbaoFormat::UpTo2(std::ceil(tipNeed->cashTixian - 1e-4f))));
    if (adName.empty())
        if (uikit::UiObject* tipAD = GetChild("tipAD"))
            tipAD->setText("");
    showAmounts();
    // Credited when shown: the packet is the player's even if it is never opened.
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    cp.set_amount(cp.amount() + amount);
    // Must follow the credit, so that the tip counts the new points.
    tipNeed->Refresh();
    if (!adName.empty()) {
        btnVideo =
            AddComp(new AD_VideoButtion(nullptr, adName, [this](bool watched) { onAdPlayed(watched); }));
        btnVideo->AutoRefresh();
    }
}

void HongbaoGoldWin::showAmounts() {
    if (uikit::UiObject* text = GetChild("amount"))
        text->setText(fmt::format("[img]{1}[/img]{0}", shownAmount_, ICON_POINTS));
    if (uikit::UiObject* money = GetChild("tipCashAmount"))
        money->setText(HongbaoFormat::Fill(
            "fmtCashOfPoint", HongbaoFormat::UpTo2(PlayerCashPoint::CashOfAmount(shownAmount_))));
}

void HongbaoGoldWin::onClickOpen() {
    if (hasDispose || isClosing || isOpened || (bg && bg->isOpening))
        return;
    // No placement was given, so no button was made and the packet opens without a video.
    if (!btnVideo) {
        open();
        return;
    }
    if (btnVideo->isAdPlay)
        return; // one video at a time: its result decides
    if (btnVideo->isReady())
        btnVideo->onClickMe();
    else
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f); // owned by the open windows' registry
}

void HongbaoGoldWin::onAdPlayed(bool watched) {
    if (hasDispose || isOpened)
        return;
    if (!watched) {
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f);
        return;
    }
    // With amount 50 the balance got 50 when the packet showed and gets 50 more here, while the
    // packet shows 100. Only the second half is added, not shownAmount_.
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    cp.set_amount(cp.amount() + amount);
    shownAmount_ = amount * 2;
    showAmounts();
    open();
}

void HongbaoGoldWin::open() {
    if (!bg || bg->isOpening || bg->isOpened)
        return;
    // Input stays off while the opening plays; showOpened turns it on again, without which the
    // opened packet could not be clicked.
    if (win)
        win->setTouchable(false);
    bg->Open([this] { showOpened(); });
}

void HongbaoGoldWin::showOpened() {
    if (hasDispose)
        return;
    isOpened = true;
    if (win)
        win->setTouchable(true);
    if (uikit::UiController* opened = comp ? comp->getController("opened") : nullptr)
        opened->setSelectedIndex(1);
    showAmounts();
    // The burst closes this packet when it goes (this window may be gone by then).
    new HongbaoAwardGoldWin(shownAmount_, [self = this] {
        // IsAlive has to come first, since self may point to a deleted window and hasDispose can
        // be read only from a living one.
        if (BaseWindow::IsAlive(self) && !self->hasDispose)
            self->onClickClose();
    });
    if (tipNeed)
        tipNeed->Refresh();
}

void HongbaoGoldWin::onClickClose() {
    if (hasDispose || closed_ || (bg && bg->isOpening))
        return;
    // Set before anything else runs, so that a nested or second call returns at the guard and the
    // callback runs at most once. The callback and the opened flag are held in locals because
    // Close comes before the callback: nothing after it reads a member.
    closed_ = true;
    const CloseCallback done = std::exchange(cbOnClose, nullptr);
    const bool opened = isOpened;
    if (!isClosing)
        Close();
    if (done)
        done(opened);
}

} // namespace Tankorb
