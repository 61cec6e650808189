/*
 * Drives a withdrawal from the tap on "btnTixian" through login, tier check and payout request to
 * the server's answer. onClickTixian is the hub: without a stored record it hands over to doLogin,
 * which stores the fetched record and calls it again, so one tap carries on into the checks.
 * isLoggingIn_ and isTixianDoing turn further taps away while an answer is awaited. The picker
 * supplies the tier, and a successful payout redraws both the amounts and the picker.
 */
#include "game/cash/HongbaoTixian2Win.h"

#include "engine/core/Log.h"
#include "game/ads/AD_LoadMsg.h"
#include "game/ads/AdNames.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoTixian2_Jine.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/TixianConfigActivity.h"
#include "game/cash/WechatUserInfo.h"
#include "game/cash/WechatUserRecord.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "game/sdk/PlatformUtils.h"
#include "game/service/TipFloatWin.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>
#include <string>
#include <utility>

namespace Tankorb {

namespace {

// A code text with its placeholders filled; the bare text when it does not format.
template <typename... Args>
std::string tixian2WinFormat(const char* key, const Args&... args) {
    // The text is looked up at run time, so fmt cannot check its placeholders while compiling. A
    // mismatch throws instead, and the catch keeps the window usable with the unfilled text.
    const std::string text = GameStrings::Get(key);
    try {
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error& e) {
        engine::logf("{} does not format: {}", key, e.what());
        return text;
    }
}

// Yuan with two decimals, as the balance is kept on disk (whole fen).
std::string tixian2WinYuan(float yuan) {
    return fmt::format("{:.2f}", yuan);
}

// Half a point: two sums of floats that are the same number of points compare as equal.
constexpr float kTixian2WinBalanceSlack = 0.5f / PlayerCashPoint::RATE_CASH;

} // namespace

HongbaoTixian2Win::HongbaoTixian2Win(CloseCallback callbackOnClose) : cbOnClose(std::move(callbackOnClose)) {
    createUI_TopTop(
        "Tankorb", "HongbaoTixian2WinUI", [this] { onUIComplete(); }, true, false, false);
}

void HongbaoTixian2Win::onUIComplete() {
    // adYuans stays null when the layout has no "ad" child, which is why each use of it is
    // guarded.
    if (uikit::UiObject* ad = GetChild(mainView, "ad"))
        adYuans = AddComp(new AD_LoadMsg(ad, true, std::string(AdNames::YUANS_TX_MSG)));

    if (uikit::UiObject* back = GetChild("btnBack"))
        back->onClick([this] { onClose(); });
    if (uikit::UiObject* protocol = GetChild("sugg_desc/btnProtocol"))
        protocol->onClick([] { PlatformUtils::OpenUserAgreementByWeb(); });
    if (uikit::UiObject* zhuanqian = GetChild("btnZhuanqian")) {
        zhuanqian->onClick([this] {
            // Only the ad strip is closed here; this window stays open behind the one that the
            // hook opens.
            if (adYuans)
                adYuans->CloseAD();
            if (showZhuanqianWin)
                showZhuanqianWin();
            else
                engine::log("HongbaoTixian2Win: no earn-money window installed");
        });
    }
    btnTixian = GetChild("btnTixian");
    if (btnTixian)
        btnTixian->onClick([this] { onClickTixian(); });
    if (uikit::UiObject* desc = GetChild("sugg_desc/btnDesc"))
        desc->onClick([] { PlatformUtils::OpenActivityWeb(HongbaoData::descUrl, GameStrings::Get("titleTixianDesc")); });
    if (uikit::UiObject* sugg = GetChild("sugg_desc/btnSugg"))
        sugg->onClick([] { PlatformUtils::OpenFeedback(); });
    if (uikit::UiObject* record = GetChild("infos/btnRecord")) {
        record->onClick([] {
            if (showRecordWin)
                showRecordWin();
            else
                engine::log("HongbaoTixian2Win: no history window installed");
        });
    }
    if (uikit::UiObject* suggDesc = GetChild("sugg_desc")) {
        auto* c = suggDesc->as<uikit::UiComponent>();
        // Page 1 is chosen when there is no description address for "btnDesc" to open, page 0 when
        // there is one.
        if (uikit::UiController* noDesc = c ? c->getController("noDesc") : nullptr)
            noDesc->setSelectedIndex(HongbaoData::descUrl.empty() ? 1 : 0);
    }
    ctrlState = comp ? comp->getController("state") : nullptr;
    if (ctrlState)
        ctrlState->setSelectedIndex(0);

    // infos has to be set before showAmounts, which looks up its text fields below it.
    infos = GetChild("infos");
    showAmounts();

    jine = AddComp(new HongbaoTixian2_Jine(GetChild("jine0")));
    // Refresh also makes the first selection, so a tier is normally ready before the first tap.
    jine->Refresh(HongbaoData::tixianConfigs);

    HongbaoData::SendOpenTixianUIEventRequest({});
}

void HongbaoTixian2Win::showAmounts() {
    if (hasDispose)
        return;
    auto setText = [this](const char* name, const std::string& text) {
        if (uikit::UiObject* o = GetChild(infos, name))
            o->setText(text);
    };
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    // The user id and the three amounts are read afresh on each call, so this must run again after
    // anything that changes the balance.
    setText("userId", tixian2WinFormat("fmtTixianUserId", PlatformUtils::GetLsn()));
    setText("cash", tixian2WinFormat("tipTixianCashAmount", tixian2WinYuan(cp.cash())));
    setText("cashPoint", tixian2WinFormat("tipTixianCashPoint", cp.amount(), tixian2WinYuan(cp.cashOfAmount())));
    setText("total", tixian2WinFormat("tipTixianCashTotal", tixian2WinYuan(cp.cashTotal())));
}

void HongbaoTixian2Win::onClickTixian() {
    if (hasDispose || isTixianDoing || isLoggingIn_)
        return;
    // The record is read again on each tap, so one that was just stored by the login, or dropped
    // by doTixian, is noticed here.
    userinfo = WechatUserRecord::Get();
    if (userinfo.empty()) {
        doLogin();
        return;
    }
    // The pointer leads into the picker's own list and holds only until its next Refresh. A
    // missing picker gives null, which checkTier refuses.
    const TixianConfigActivity* tier = jine ? jine->selectedTier() : nullptr;
    if (!checkTier(tier))
        return;
    doTixian(*tier);
}

void HongbaoTixian2Win::doLogin() {
    // Set before the SDK is called, so that a second tap cannot start another login beside this
    // one.
    isLoggingIn_ = true;
    // The SDK answers on a later frame; the window may be gone by then.
    PlatformUtils::WechatLogin([this](bool isSucc) {
        // IsAlive has to be asked first: hasDispose is a member and must not be read once the
        // window is destroyed.
        if (!BaseWindow::IsAlive(this) || hasDispose)
            return;
        if (!isSucc) {
            onLoginFailed();
            return;
        }
        PlatformUtils::WechatGetUserInfo([this](bool ok, const std::string& record) {
            if (!BaseWindow::IsAlive(this) || hasDispose)
                return;
            if (!ok || record.empty()) {
                onLoginFailed();
                return;
            }
            // Must be cleared before onClickTixian is called below, or its guard would return at
            // once and the tap would end here.
            isLoggingIn_ = false;
            HongbaoData::SendWxLoginEventRequest(true, {});
            if (!WechatUserRecord::Set(record))
                engine::log("HongbaoTixian2Win: the login is kept for this run only");
            // Resumes the tap that started the login, now with a record to read, and goes on to
            // the tier checks.
            onClickTixian();
        });
    });
}

void HongbaoTixian2Win::onLoginFailed() {
    isLoggingIn_ = false;
    new TipFloatWin(GameStrings::Get("tipTixianNeedLogin"), TIP_LOGIN_SECONDS);
    HongbaoData::SendWxLoginEventRequest(false, {});
}

bool HongbaoTixian2Win::checkTier(const TixianConfigActivity* tier) {
    const char* refusal = nullptr;
    // A null tier is tested before its type is read; the other branches rely on that.
    if (tier == nullptr || tier->type <= 0) {
        // No tier can be selected when every shown one is paid out or none is known.
        refusal = "tipTixianNotAllowed";
    } else if (tier->type == 1) {
        // A goal tier depends on the tank reached and not on the balance. With a goal of tank 30,
        // an unlockTankId of 29 is refused and 30 passes.
        if (tier->isComplete)
            refusal = "tipTixianDone";
        else if (PlayerData::me().unlockTankId < HongbaoData::UnlockTankId)
            refusal = "tipTixianGoalNotReached";
    } else if (tier->amount > PlayerCashPoint::inst().cashTotal() + kTixian2WinBalanceSlack) {
        // Reached when the total is short by more than half a point. A sum that float rounding
        // left a hair under the amount still passes, while one that lacks a whole point is
        // refused.
        refusal = "tipTixianNotEnough";
    }
    if (refusal == nullptr)
        return true;
    new TipFloatWin(GameStrings::Get(refusal), TIP_CHECK_SECONDS);
    return false;
}

void HongbaoTixian2Win::doTixian(const TixianConfigActivity& tier) {
    WechatUserInfo user;
    const std::string error = user.Parse(userinfo);
    // Parsing without an error is not enough: both the openid and the access token must be present
    // as well.
    const bool usable = error.empty() && !user.openid.empty() && !user.accesstoken.empty();
    if (!usable) {
        // A record that cannot pay (damaged, or without its ids) is dropped: the next tap logs
        // in again instead of failing the same way for ever.
        engine::log("HongbaoTixian2Win: the stored user record is not usable" +
                    (error.empty() ? std::string(" (no openid or access token)") : ": " + error));
        WechatUserRecord::Delete();
        // Keeps the copy in the window in step with the deleted record.
        userinfo.clear();
    }
    // Set before the request goes out, so that even an immediate answer finds the flag on and
    // clears it. Until onTixianDone runs, taps on "btnTixian" and onClose are refused.
    isTixianDoing = true;
    if (ctrlState)
        ctrlState->setSelectedIndex(1);
    const TixianConfigActivity conf = tier; // the picker may be rebuilt by the answer
    // The request is made even when the record was dropped, then with a null user.
    HongbaoData::SendTixianToServer(usable ? &user : nullptr, conf,
                                    [this](bool isSucc, const std::string& msg) { onTixianDone(isSucc, msg); });
}

void HongbaoTixian2Win::onTixianDone(bool isSucc, const std::string& msg) {
    isTixianDoing = false;
    if (hasDispose)
        return;
    if (ctrlState)
        ctrlState->setSelectedIndex(0);
    if (isSucc) {
        // A failed payout leaves the amounts, the tiers and the player's selection as they were.
        showAmounts();
        // The paid-out tier now shows as complete (HongbaoData marked it).
        if (jine)
            jine->Refresh(HongbaoData::tixianConfigs);
    }
    // The message is shown after success and failure alike; an empty one gives no tip.
    if (!msg.empty())
        new TipFloatWin(msg, TIP_SERVER_SECONDS);
}

void HongbaoTixian2Win::onClose() {
    if (hasDispose)
        return;
    if (isTixianDoing) {
        new TipFloatWin(GameStrings::Get("tipTixianDoing"), TIP_CHECK_SECONDS);
        return;
    }
    if (adYuans)
        adYuans->CloseAD();
    // The callback is moved to a local and the member cleared before it runs, so a nested onClose
    // cannot run it twice. The explicit null is needed because a moved-from std::function is not
    // guaranteed to be empty. It runs before Close, while the window is still open.
    CloseCallback callback = std::move(cbOnClose);
    cbOnClose = nullptr;
    if (callback)
        callback(true);
    Close();
}

// cbOnClose is not run from here: only onClose reports to the opener.
void HongbaoTixian2Win::Dispose() {
    if (hasDispose)
        return;
    // A window closed some other way (everything closed at a reset) takes its ad strip along.
    if (adYuans)
        adYuans->CloseAD();
    adYuans = nullptr;
    jine = nullptr;
    BaseWindow::Dispose();
}

} // namespace Tankorb
