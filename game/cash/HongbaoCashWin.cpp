/*
 * Carries an unopened packet from the first video check to the hand-over to its opened window.
 * Without a placement the UI is built at once; with one, onAdReady() either builds it or ends the
 * window. A tap passes through onClickOpen(), the video where one is needed, and Open() to
 * HongbaoBg, whose callback leads on to afterOpening() and showOpened(), where the value is
 * credited. uiAsked_ allows one UI build, and reported_ ensures that either closeReporting() or
 * the opened window holds the occasion's callback, not both.
 */
#include "game/cash/HongbaoCashWin.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/cash/HongbaoBg.h"
#include "game/cash/HongbaoCashOpenedWin.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoFormat.h"
#include "game/cash/HongbaoTipNeed.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"
#include "game/service/TipFloatWin.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <cmath>
#include <utility>

namespace Tankorb {
namespace {
// Float noise of sums of yuan must not decide the special packet.
constexpr float kHongbaoCashWinEpsilon = 1e-4f;
} // namespace

// Members are initialised in the order of their declaration, and occasion_ comes after uiBtnOpened
// and onOpened, so these two copy from the argument before it is moved away. Keep that order in
// the class.
HongbaoCashWin::HongbaoCashWin(float cash_, std::string adName_, CloseCallback cbOnClose_, Occasion occasion)
    : cash(cash_), adName(std::move(adName_)), cbOnClose(std::move(cbOnClose_)),
      uiBtnOpened(occasion.uiBtnOpened), onOpened(occasion.onOpened), occasion_(std::move(occasion)) {
    if (adName.empty()) {
        buildUI();
        return;
    }
    // The UI waits for a ready video; the button's first answer may come inside its constructor.
    btnVideo = AddComp(new AD_VideoButtion(
        nullptr, adName, [this](bool watched) { onAdPlayed(watched); },
        [this](bool ready) { onAdReady(ready); }));
    // The first check could only leave a note, as btnVideo was not yet assigned when it ran; the
    // closing happens here, once the button is complete.
    if (noVideoAtOpen_) {
        closeReporting(false);
        return;
    }
    if (!uiAsked_)
        btnVideo->AutoRefresh(); // waits for a video
}

bool HongbaoCashWin::IsSpecialHongbao(float balance) {
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    // A limit of 0 means that no balance report has been answered with one yet, and the rule needs
    // a limit.
    if (cp.maxBalance() <= 0)
        return false;
    const float target = HongbaoData::GetSpecialHongbaoConfNotComplete();
    const float limit = static_cast<float>(cp.maxBalance()) / 100.0f;
    const float step = PlayerCashPoint::MAX_CASH_ADDITION;
    // With a step of 5, a tier of 30 and a limit of 50, a balance of 27 qualifies: 27 < 30, 30 <=
    // 32 and 32 <= 50. A balance of 24 does not, since 30 > 29. The epsilon lets a stored 24.99999
    // count as 25, which just reaches 30.
    return target > 0.0f && balance < target && target <= balance + step + kHongbaoCashWinEpsilon &&
           balance + step <= limit + kHongbaoCashWinEpsilon;
}

void HongbaoCashWin::buildUI() {
    if (uiAsked_ || hasDispose)
        return;
    uiAsked_ = true;
    createUI_TopTop(
        "Tankorb", "HongbaoCashWinUI", [this] { onUIComplete(); }, true, true, true);
}

void HongbaoCashWin::onAdReady(bool ready) {
    // Once the UI has been asked for, later answers are ignored: a video that runs out no longer
    // closes a packet the player can see.
    if (uiAsked_ || hasDispose)
        return;
    if (ready) {
        buildUI();
        return;
    }
    if (btnVideo == nullptr) {
        noVideoAtOpen_ = true; // the first check, inside the button's constructor
        return;
    }
    closeReporting(false);
}

void HongbaoCashWin::onUIComplete() {
    tipNeed = AddComp(new HongbaoTipNeed(GetChild("tipNeed")));
    bg = AddComp(new HongbaoBg(
        GetChild("bg"), std::string(EFFECT_BTN_OPEN), uiBtnOpened, [this] { onClickClose(); },
        [this] { onClickOpen(); }));
    if (uikit::UiController* opened = comp ? comp->getController("opened") : nullptr)
        opened->setSelectedIndex(0);
    if (uikit::UiObject* amount = GetChild("amount"))
        amount->setText(occasion_.amountCaption.empty() ? GameStrings::Get("hbCaptionCash")
                                                        : occasion_.amountCaption);
    // The missing sum is rounded up to whole yuan, so 2.4 reads 3. Taking off the epsilon first
    // keeps a noisy 3.00001 at 3 instead of 4.
    if (uikit::UiObject* need = GetChild("tipNeed/title"))
        need->setText(HongbaoFormat::Fill(
            "fmtTipCashFull", HongbaoFormat::UpTo2(std::ceil(tipNeed->cashTixian - kHongbaoCashWinEpsilon))));
    if (uikit::UiObject* msg = GetChild("tipMsg"))
        msg->setText(occasion_.tipMsg);
    if (adName.empty())
        if (uikit::UiObject* tipAD = GetChild("tipAD"))
            tipAD->setText("");
    if (occasion_.autoOpenSeconds >= 0.0f)
        doOnce(occasion_.autoOpenSeconds, [this] { Open(); });
    // The balance may change while the packet waits (the newcomer packet's cash is set just after
    // it shows): the hint follows it.
    doLoop(1.0f, [this] {
        if (tipNeed && bg && !bg->isOpened)
            tipNeed->Refresh();
    });
}

void HongbaoCashWin::onClickOpen() {
    if (hasDispose || isClosing || (bg && (bg->isOpening || bg->isOpened)))
        return;
    if (!btnVideo) {
        Open();
        return;
    }
    if (btnVideo->isAdPlay)
        return; // one video at a time: its result decides
    if (btnVideo->isReady())
        btnVideo->onClickMe();
    else
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f); // owned by the open windows' registry
}

void HongbaoCashWin::onAdPlayed(bool watched) {
    if (hasDispose)
        return;
    if (watched)
        Open();
    else
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f);
}

void HongbaoCashWin::Open() {
    if (hasDispose || !bg || bg->isOpening || bg->isOpened)
        return;
    // Touches stay off for the whole opening, and showOpened() turns them on again; an exit in
    // between would lose the credit, which comes only after the animation.
    if (win)
        win->setTouchable(false);
    bg->Open([this] { afterOpening(); });
}

void HongbaoCashWin::afterOpening() {
    if (hasDispose)
        return;
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    // The balance is read now and not when the window was made, because it may have changed while
    // the packet waited.
    if (IsSpecialHongbao(cp.cashTotal())) {
        cash = PlayerCashPoint::MAX_CASH_ADDITION;
        cp.set_cash(cp.cash() + PlayerCashPoint::MAX_CASH_ADDITION);
        // The 5 yuan are already in the store, so the occasion is told 0 and cannot add them
        // again; cash still holds 5 for the texts and the opened window.
        showOpened(0.0f);
        return;
    }
    showOpened(cash);
}

void HongbaoCashWin::showOpened(float credited) {
    if (win)
        win->setTouchable(true);
    if (uikit::UiObject* amount = GetChild("amount"))
        amount->setText(HongbaoFormat::PacketYuan(cash));
    if (uikit::UiController* opened = comp ? comp->getController("opened") : nullptr)
        opened->setSelectedIndex(1);
    // Called for a special packet too, with 0, so the occasion still learns that its packet was
    // opened.
    if (const CashCallback credit = onOpened)
        credit(credited);
    // Refreshed after the credit, so the hint counts from the new balance.
    if (tipNeed) {
        tipNeed->Refresh();
        if (!uiBtnOpened.empty() || credited <= 0.0f)
            tipNeed->SetVisible(false);
    }
    // The opened packet reports to the occasion from here on.
    reported_ = true;
    // The empty placement and the default Credits are deliberate: the value was credited above,
    // and the opened window must neither add it again nor offer to double it.
    new HongbaoCashOpenedWin(cash, std::string(), std::exchange(cbOnClose, nullptr));
    if (!hasDispose)
        Close();
}

void HongbaoCashWin::onClickClose() {
    // While the packet opens its value is still to be credited, so closing has to wait.
    if (hasDispose || isClosing || (bg && bg->isOpening))
        return;
    closeReporting(false);
}

void HongbaoCashWin::closeReporting(bool opened) {
    if (reported_)
        return;
    // Set before Close() and the callback, so a call that comes back here from either of them
    // returns at once.
    reported_ = true;
    // Held in a local because the callback runs after Close(), when the occasion may go on to its
    // next window.
    const CloseCallback done = std::exchange(cbOnClose, nullptr);
    if (!hasDispose)
        Close();
    if (done)
        done(opened);
}

} // namespace Tankorb
