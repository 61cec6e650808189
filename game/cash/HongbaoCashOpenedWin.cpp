/*
 * Credits a packet as soon as its window is built, then lets the player leave by the close button
 * or by the withdrawal, with a video that doubles the packet when a placement is given.
 * onUIComplete() wires the children; after that the video button's answers, onAdReady() and
 * onAdPlayed(), decide whether the withdrawal button shows. The first exit sets done_ and moves
 * cbOnClose out, so the occasion hears from this window at most once. The visibility of the
 * withdrawal button is itself the state that closing reports.
 */
#include "game/cash/HongbaoCashOpenedWin.h"

#include "game/ads/AD_LoadMsg.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoEffects.h"
#include "game/cash/HongbaoFormat.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/service/TipFloatWin.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {

HongbaoCashOpenedWin::HongbaoCashOpenedWin(float cash_, std::string adName_, CloseCallback cbOnClose_,
                                           Credits credits)
    : cash(cash_), adName(std::move(adName_)), cbOnClose(std::move(cbOnClose_)),
      onGot(std::move(credits.onGot)), onDoubleGot(std::move(credits.onDoubleGot)) {
    createUI_TopTop(
        "Tankorb", "HongbaoCashOpenedWinUI", [this] { onUIComplete(); }, true, true, true);
}

void HongbaoCashOpenedWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    // "ad" stands beside the body, on the full-screen component (where AD_LoadMsg wants it).
    adLoadMsg = AddComp(new AD_LoadMsg(GetChild(mainView, "ad"), true, std::string(AdNames::YUANS_MSG)));
    // The credit comes before showAmounts(), so that the total read there can include this packet.
    // Calling a local copy keeps the function alive even if the credit code replaces the member.
    if (const CashCallback got = onGot)
        got(cash);
    startCountDown();
    showAmounts(cash);
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { onClickClose(); });
    uikit::UiObject* tixian = GetChild("btnTixian");
    if (tixian)
        tixian->onClick([this] { onClickTixian(); });
    effects = AddComp(new HongbaoEffects("HongbaoCashOpenedWin_effect"));
    effects->Load(GetChild("effectBtnTixian"), std::string(EFFECT_BTN_TIXIAN));
    // Without a placement there is nothing to double: the withdrawal is offered at once and
    // closing reports true.
    if (adName.empty()) {
        if (uikit::UiObject* get2 = GetChild("btnGet2"))
            get2->setVisible(false);
        if (tixian)
            tixian->setVisible(true);
        return;
    }
    // Must come before the video button is made: its first answer may arrive inside its
    // constructor, and hiding afterwards would undo the onAdReady(false) that shows this button.
    if (tixian)
        tixian->setVisible(false);
    btnGet2 = AddComp(new AD_VideoButtion(
        GetChild("btnGet2"), adName, [this](bool watched) { onAdPlayed(watched); },
        [this](bool ready) { onAdReady(ready); }));
    btnGet2->AutoRefresh();
}

void HongbaoCashOpenedWin::startCountDown() {
    // onAdPlayed() starts the countdown again, and a loop still running would then take off two
    // pages a second.
    if (countDownTimer_ != 0)
        clearTimer(std::exchange(countDownTimer_, 0));
    if (uikit::UiController* c = comp ? comp->getController("countDown") : nullptr)
        c->setSelectedIndex(COUNT_DOWN_SECONDS);
    countDownTimer_ = doLoop(1.0f, [this] { doCountDown(); });
}

void HongbaoCashOpenedWin::doCountDown() {
    uikit::UiController* c = comp ? comp->getController("countDown") : nullptr;
    // From page 3 the first three ticks show 2, 1 and 0; the fourth finds 0 and ends the loop.
    if (!c || c->selectedIndex() <= 0) {
        if (countDownTimer_ != 0)
            clearTimer(std::exchange(countDownTimer_, 0));
        return;
    }
    c->setSelectedIndex(c->selectedIndex() - 1);
}

void HongbaoCashOpenedWin::onAdReady(bool ready) {
    if (hasDispose)
        return;
    if (doubled) {
        // The packet was doubled: the video button stays away whatever later checks say.
        if (uikit::UiObject* get2 = GetChild("btnGet2"))
            get2->setVisible(false);
        return;
    }
    // The two offers exclude each other: while a video can be had the withdrawal stays hidden, and
    // closing reports false.
    if (uikit::UiObject* tixian = GetChild("btnTixian"))
        tixian->setVisible(!ready);
}

void HongbaoCashOpenedWin::onAdPlayed(bool watched) {
    // A video result that arrives after the player has chosen an exit credits nothing.
    if (hasDispose || done_)
        return;
    if (!watched) {
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f); // owned by the open windows' registry
        return;
    }
    doubled = true;
    if (uikit::UiObject* get2 = GetChild("btnGet2"))
        get2->setVisible(false);
    if (uikit::UiObject* tixian = GetChild("btnTixian"))
        tixian->setVisible(true);
    startCountDown();
    // Passes the single value, since onGot has already credited it once: a packet of 2.5 is
    // credited as 2.5 and 2.5, while the text below shows 5.
    if (const CashCallback got = onDoubleGot)
        got(cash);
    showAmounts(cash * 2.0f);
}

void HongbaoCashOpenedWin::showAmounts(float shown) {
    if (uikit::UiObject* amount = GetChild("amount"))
        amount->setText(HongbaoFormat::UpTo2(shown) + "元");
    if (uikit::UiObject* total = GetChild("amountTotal"))
        total->setText(HongbaoFormat::UpTo2(PlayerCashPoint::inst().cashTotal()));
}

bool HongbaoCashOpenedWin::tixianShown() const {
    const uikit::UiObject* tixian = GetChild("btnTixian");
    return tixian && tixian->visible();
}

void HongbaoCashOpenedWin::onClickClose() {
    if (hasDispose || isClosing || done_)
        return;
    done_ = true;
    if (adLoadMsg)
        adLoadMsg->CloseAD();
    // Read while the children are still there, because the callback or Close() may take the window
    // down.
    const bool opened = tixianShown();
    const CloseCallback done = std::exchange(cbOnClose, nullptr);
    if (done)
        done(opened);
    if (!hasDispose)
        Close();
}

void HongbaoCashOpenedWin::onClickTixian() {
    if (hasDispose || isClosing || done_)
        return;
    done_ = true;
    if (adLoadMsg)
        adLoadMsg->CloseAD();
    // From here on only this local and static state are used, so the hand-over still works once
    // Close() has disposed of the window. Unlike onClickClose(), the window goes first, and the
    // callback travels on to the withdrawal window.
    CloseCallback done = std::exchange(cbOnClose, nullptr);
    Close();
    if (HongbaoData::showTixianWin) {
        HongbaoData::showTixianWin(std::move(done));
        return;
    }
    // No withdrawal window in this build: the packet was collected, the occasion goes on.
    if (done)
        done(true);
}

} // namespace Tankorb
