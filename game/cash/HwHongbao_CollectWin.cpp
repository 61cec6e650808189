/*
 * Runs one packet from request to report. Without an ad name the window is built at once; with
 * one, the video button's answer decides between buildUI and closeReporting. A click, a timer or a
 * watched video then leads to Open(), which shows the amount and credits it through onOpened.
 * Closing goes through closeReporting, which hands isOpened to the owner's callback. hasDispose,
 * isOpening, isOpened and reported_ keep late or repeated events from acting twice.
 */
#include "game/cash/HwHongbao_CollectWin.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/cash/HongbaoCashWin.h"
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

// uiBtnOpened and onOpened are copied before occasion is moved from, because the class declares
// them ahead of occasion_ and members are initialised in that order.
HwHongbao_CollectWin::HwHongbao_CollectWin(float cash_, std::string adName_, CloseCallback cbOnClose_,
                                           Occasion occasion)
    : cash(cash_), adName(std::move(adName_)), cbOnClose(std::move(cbOnClose_)),
      uiBtnOpened(occasion.uiBtnOpened), onOpened(occasion.onOpened), occasion_(std::move(occasion)) {
    if (adName.empty()) {
        buildUI();
        return;
    }
    btnVideo = AddComp(new AD_VideoButtion(
        nullptr, adName, [this](bool watched) { onAdPlayed(watched); },
        [this](bool ready) { onAdReady(ready); }));
    // The button can answer inside its own constructor, while btnVideo is still null; onAdReady
    // then only sets this flag, and the closing happens here, after AddComp has returned.
    if (noVideoAtOpen_) {
        closeReporting();
        return;
    }
    btnVideo->AutoRefresh();
}

void HwHongbao_CollectWin::buildUI() {
    if (uiAsked_ || hasDispose)
        return;
    uiAsked_ = true;
    createUI_TopTop(
        "Tankorb", "HwHongbaoCollectWinUI", [this] { onUIComplete(); }, true, true, true);
}

// Once buildUI has asked for the window, later answers are ignored: a video that runs out no
// longer closes it.
void HwHongbao_CollectWin::onAdReady(bool ready) {
    if (uiAsked_ || hasDispose)
        return;
    if (ready) {
        buildUI();
        return;
    }
    if (btnVideo == nullptr) {
        noVideoAtOpen_ = true;
        return;
    }
    closeReporting();
}

void HwHongbao_CollectWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (uikit::UiObject* close = GetChild("btnClose")) {
        close->setVisible(false);
        close->onClick([this] { onClickClose(); });
        // showOpened shows the button sooner when the packet opens first, as with a 1 s auto-open.
        doOnce(DELAY_SHOW_CLOSE, [this] {
            if (uikit::UiObject* c = GetChild("btnClose"))
                c->setVisible(true);
        });
    }
    for (const char* name : {"btnCollect", "btnCollectNoAD"})
        if (uikit::UiObject* collect = GetChild(name)) {
            // Equal truth values show the button: with an ad name "btnCollect" gives true == true
            // and "btnCollectNoAD" false == true, so just the first is visible; without one it is
            // reversed.
            collect->setVisible((std::string(name) == "btnCollect") == !adName.empty());
            collect->onClick([this] { onClickCollect(); });
        }
    if (uikit::UiController* opened = comp ? comp->getController("opened") : nullptr)
        opened->setSelectedIndex(0);
    if (uikit::UiObject* amount = GetChild("amount"))
        amount->setText(occasion_.amountCaption.empty() ? GameStrings::Get("hbCaptionCash")
                                                        : occasion_.amountCaption);
    if (uikit::UiObject* msg = GetChild("tipMsg"))
        msg->setText(occasion_.tipMsg);
    if (adName.empty())
        if (uikit::UiObject* tipAD = GetChild("tipAD"))
            tipAD->setText("");
    if (occasion_.autoOpenSeconds >= 0.0f)
        doOnce(occasion_.autoOpenSeconds, [this] { Open(); });
}

void HwHongbao_CollectWin::onClickCollect() {
    if (hasDispose || isClosing || isOpening || isOpened)
        return;
    if (btnVideo) {
        if (btnVideo->isAdPlay)
            return; // one video at a time
        if (btnVideo->isReady())
            btnVideo->onClickMe();
        else
            new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f); // owned by the open windows' registry
        return;
    }
    Open();
}

void HwHongbao_CollectWin::onAdPlayed(bool watched) {
    if (hasDispose)
        return;
    if (watched)
        Open();
    else
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f);
}

void HwHongbao_CollectWin::Open() {
    if (hasDispose || isOpening || isOpened)
        return;
    // Set before the credit, whose update event could lead back here; a nested call then returns
    // at the top.
    isOpening = true;
    isOpened = true;
    if (uikit::UiObject* collect = GetChild("btnCollect"))
        collect->setVisible(false);
    if (uikit::UiObject* collect = GetChild("btnCollectNoAD"))
        collect->setVisible(false);
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    if (HongbaoCashWin::IsSpecialHongbao(cp.cashTotal())) {
        // A special packet replaces the amount. onOpened gets 0, so a source total stays put, and
        // the balance then grows by MAX_CASH_ADDITION once.
        cash = PlayerCashPoint::MAX_CASH_ADDITION;
        showOpened();
        if (const CashCallback credit = onOpened)
            credit(0.0f);
        cp.set_cash(cp.cash() + PlayerCashPoint::MAX_CASH_ADDITION);
        if (uikit::UiObject* need = GetChild("tipNeed"))
            need->setVisible(false);
    } else {
        showOpened();
        if (const CashCallback credit = onOpened)
            credit(cash);
    }
    isOpening = false;
}

void HwHongbao_CollectWin::showOpened() {
    if (uikit::UiObject* amount = GetChild("amount"))
        amount->setText(HongbaoFormat::PacketUsd(cash));
    if (uikit::UiController* opened = comp ? comp->getController("opened") : nullptr)
        opened->setSelectedIndex(1);
    if (uikit::UiObject* need = GetChild("tipNeed"))
        need->setVisible(uiBtnOpened.empty());
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->setVisible(true);
}

void HwHongbao_CollectWin::onClickClose() {
    if (hasDispose || isClosing)
        return;
    closeReporting();
}

void HwHongbao_CollectWin::closeReporting() {
    if (reported_)
        return;
    // Marked, and the callback taken out, before Close(), so a call nested in it neither closes
    // nor reports again.
    reported_ = true;
    const CloseCallback done = std::exchange(cbOnClose, nullptr);
    if (!hasDispose)
        Close();
    if (done)
        done(isOpened);
}

} // namespace Tankorb
