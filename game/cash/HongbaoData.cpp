/*
 * Holds the static state of the cash layer and exchanges it with the server: balance report,
 * events, withdrawal tiers and payouts. RunCashSwitch() is the way in: it waits for the date,
 * reads the switch, asks for the tiers until the server answers and then reports the balance. The
 * requests collect their answer in a local variable through the sender's callback and act on it
 * after the send, which holds only as long as SendToServer calls back before it returns.
 * Completions are moved out of their static slots before they run and go through guarded(), so a
 * failing one does not stop the steps after it.
 */
#include "game/cash/HongbaoData.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/cash/AmountRequest.h"
#include "game/cash/EventRequest.h"
#include "game/cash/HongbaoSender.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/TixianConfigRequest.h"
#include "game/cash/TixianRequest.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "game/sdk/PlatformUtils.h"

#include <charconv>
#include <exception>
#include <utility>

namespace Tankorb {
namespace {

// Reset() is all that is registered, so a new static member of HongbaoData has to be cleared there
// as well.
engine::StaticState::Registrar resetHongbaoData{[] { HongbaoData::Reset(); }};

// Marks a flag for the length of a scope.
class FlagScope {
public:
    // The destructor also runs when an exception leaves the scope. It writes false and not the
    // former value, so scopes on one flag must not be nested.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    // A copy would clear the flag at its own end, while the first scope is still running.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// The text as a query value: unreserved characters as they are, every other byte as %XX, so that
// an identity from the SDK cannot add parameters or a fragment to the address.
std::string queryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned: with a signed char, a byte from 0x80 up would turn negative
    // and c >> 4 would index before the table.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // High half first, then low: a space, 0x20, becomes %20, and a character of three
            // UTF-8 bytes becomes three such groups.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// A whole number as the switch text gives it: surrounding blanks and one sign allowed.
bool parseWholeNumber(const std::string& text, long long& value) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars takes a minus but no plus, so one plus is stepped over here. A lone "+" and "+-5"
    // are left as they are and fail below.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The number must use up the whole trimmed text: " 12 " gives 12, while "12a" and a value too
    // large for long long are refused.
    return ec == std::errc() && ptr == end;
}

} // namespace

void HongbaoData::Init() {
    // PlayerCashPoint asks for a balance report through this hook; calls that come too early or
    // after an answered report return at once in SendAmountToServer().
    PlayerCashPoint::sendAmountToServer = [] { SendAmountToServer(); };
    // Subscribing again (a second Init) moves the same listener instead of adding one.
    EventManager::GetInstance().AddEventListener(GameEvents::PLAYER_DATA_INIT,
                                                 EventListener::Of<&HongbaoData::OweNewUserEvents>());
}

// Only marks the three events as owed. Each flag is cleared by sendOwedEvent() when the server has
// taken its event, so until then a later call sends it again.
void HongbaoData::OweNewUserEvents() {
    isNewUserForEvent_GetCashSwitch = true;
    isNewUserForEvent_GetTixianSwitch = true;
    isNewUserForEvent_OpenTixianUI = true;
}

// Ends an exception at this point and logs it, so that the caller's next steps still run. An empty
// `call` would itself throw and be logged as a failure, which is why optional callbacks are tested
// first.
void HongbaoData::guarded(const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::logf("HongbaoData: {} failed: {}", what, e.what());
    } catch (...) {
        engine::logf("HongbaoData: {} failed", what);
    }
}

void HongbaoData::showNetworkTip() {
    if (showTip)
        guarded("the tip", [] { showTip(TIP_CHECK_NETWORK); });
    else
        engine::log(TIP_CHECK_NETWORK);
}

// --- balance report ---

void HongbaoData::SendAmountToServer() {
    // One answered report is enough until Reset(). reportInFlight_ stops a call that comes back
    // through the PlayerCashPoint hook while the balance is being changed below.
    if (haveSendAmount || !GameCtrl::hasDetectDateTime || reportInFlight_)
        return;
    guarded("the balance report", [] {
        FlagScope inFlight(reportInFlight_);
        PlayerCashPoint& cashPoint = PlayerCashPoint::inst();
        AmountRequest request;
        // The same figure is compared with the server's redBalance below, so both have to stay in
        // one unit.
        request.redBalance = PlayerCashPoint::CashFen(cashPoint.cashTotal());
        request.videoNums = cashPoint.videoNums();

        std::optional<AmountResponse> answer;
        HongbaoSender::SendToServer<AmountRequest>(
            request, [&answer](const AmountResponse& response) { answer = response; }, nullptr,
            AmountRequest::TIMEOUT);
        if (!answer)
            return; // silent; the next call reports again
        // Has to be stored before CheckCashAmount(), which works with it. HongbaoCashWin divides
        // it by 100 to get yuan: 5000 stands for 50.
        cashPoint.set_maxBalance(answer->maxBalance);
        // The server keeps less than this balance: lower it to the caps of the new limit, now.
        if (answer->redBalance < request.redBalance)
            cashPoint.CheckCashAmount();
        // Reached only after an answer has been applied; a timeout or an exception leaves the flag
        // false, and the next call reports again.
        haveSendAmount = true;
    });
}

// --- events ---

void HongbaoData::SendEventRequest(const std::string& eventId, const std::string& eventValue,
                                   Callback callbackDone) {
    // Without a date nothing is sent, yet the completion runs so that the caller's flow goes on.
    // sendOwedEvent() tests the same condition beforehand, because its completion clears the owed
    // flag and must not run for an event that never went out.
    if (!GameCtrl::hasDetectDateTime) {
        if (callbackDone)
            guarded("an event's completion", callbackDone);
        showNetworkTip();
        return;
    }
    callbackDone_SendEvent = std::move(callbackDone);
    bool taken = false;
    guarded("an event", [&] {
        EventRequest request;
        request.eventId = eventId;
        request.eventValue = eventValue;
        HongbaoSender::SendToServer<EventRequest>(
            request, [&taken](const EventResponse&) { taken = true; }, nullptr, EventRequest::TIMEOUT);
    });
    // Emptied before the completion runs, so that one which sends another event can fill the slot
    // anew.
    Callback done = std::exchange(callbackDone_SendEvent, nullptr);
    // An event the server did not take gets no completion, which is what keeps an owed event owed.
    if (!taken) {
        engine::log("发送事件请求数据失败");
        return;
    }
    if (done)
        guarded("an event's completion", done);
}

void HongbaoData::SendReachGoalEventRequest(Callback callbackDone) {
    SendEventRequest(EventRequest::EVT_REACH_GOAL, "", std::move(callbackDone));
}

void HongbaoData::SendWxLoginEventRequest(bool isSucc, Callback callbackDone) {
    SendEventRequest(EventRequest::EVT_WX_LOGIN,
                     isSucc ? EventRequest::EVT_VALUE_SUCCESS : EventRequest::EVT_VALUE_FAIL,
                     std::move(callbackDone));
}

void HongbaoData::sendOwedEvent(bool& owed, const char* eventId, const std::string& value,
                                Callback callbackDone) {
    // An event that is not owed, or cannot go out yet, is done for its caller; the flag keeps
    // it owed until the server has taken it.
    if (!owed || !GameCtrl::hasDetectDateTime) {
        if (callbackDone)
            guarded("an event's completion", callbackDone);
        if (owed)
            showNetworkTip();
        return;
    }
    // The flag is captured by reference, so callers must pass one that outlives the send, as the
    // static members do. It is cleared before `done`, so a completion that asks for the same event
    // does not send it twice.
    SendEventRequest(eventId, value, [&owed, done = std::move(callbackDone)] {
        owed = false;
        if (done)
            done();
    });
}

void HongbaoData::SendGetCashSwitchEventRequest() {
    sendOwedEvent(isNewUserForEvent_GetCashSwitch, EventRequest::EVT_GET_CASH_SWITCH,
                  PlayerCashPoint::isEnabled ? EventRequest::EVT_VALUE_OPEN : EventRequest::EVT_VALUE_CLOSE,
                  nullptr);
}

void HongbaoData::SendGetTixianSwitchEventRequest(const std::string& val, Callback callbackDone) {
    sendOwedEvent(isNewUserForEvent_GetTixianSwitch, EventRequest::EVT_GET_TIXIAN_SWITCH, val,
                  std::move(callbackDone));
}

void HongbaoData::SendOpenTixianUIEventRequest(Callback callbackDone) {
    // The value depends on the list alone, so the built-in tiers count as open just like the
    // server's.
    sendOwedEvent(isNewUserForEvent_OpenTixianUI, EventRequest::EVT_OPEN_TIXIAN_UI,
                  tixianConfigs.empty() ? EventRequest::EVT_VALUE_CLOSE : EventRequest::EVT_VALUE_OPEN,
                  std::move(callbackDone));
}

// --- configuration ---

void HongbaoData::promoteCashTiers(std::vector<TixianConfigActivity>& tiers) {
    // Type 3 marks a tier paid from the cash balance: the queries look for it and a payout of it
    // is taken off the balance. Tiers below the smallest built-in amount keep the type the server
    // gave them.
    for (TixianConfigActivity& tier : tiers)
        if (tier.amount >= PlayerCashPoint::CASHES[0])
            tier.type = 3;
}

// A request that goes out leaves a list of tiers behind, the server's or the built-in one. The
// completion gets true when the server answered, even if it sent no tiers, and false when the
// built-in ones stand in for a missing answer.
void HongbaoData::SendTixianConfigRequest(BoolCallback callbackDone) {
    if (!GameCtrl::hasDetectDateTime) {
        if (callbackDone)
            guarded("the configuration's completion", [&] { callbackDone(false); });
        showNetworkTip();
        return;
    }
    callbackDone_SendTixianConfig = std::move(callbackDone);
    std::optional<TixianConfigResponse> answer;
    guarded("the configuration request", [&answer] {
        TixianConfigRequest request;
        request.isNewUser = PlayerData::me().isNewPlayerForHongbao;
        HongbaoSender::SendToServer<TixianConfigRequest>(
            request, [&answer](const TixianConfigResponse& response) { answer = response; }, nullptr,
            TixianConfigRequest::TIMEOUT);
    });
    BoolCallback done = std::exchange(callbackDone_SendTixianConfig, nullptr);

    // A successful answer always has data (the signature check needs it).
    if (answer && answer->data) {
        TixianConfigData& data = *answer->data;
        // Cleared only after a good answer, so a failed request is repeated with the same newcomer
        // mark.
        guarded("marking the player known", [] { PlayerData::me().isNewPlayerForHongbao = false; });
        tixianRecords = std::move(data.withdrawHistory);
        tixianConfigs = std::move(data.withdrawActivity);
        descUrl = std::move(data.descriptionUrl);
        // Noted before the built-in tiers can fill the list, because the event at the end has to
        // tell whose tiers these are.
        const bool serverSentTiers = !tixianConfigs.empty();
        if (serverSentTiers)
            promoteCashTiers(tixianConfigs);
        else
            sendTixianConfigLocal(nullptr);
        if (done)
            guarded("the configuration's completion", [&] { done(true); });
        SendGetTixianSwitchEventRequest(
            serverSentTiers ? EventRequest::EVT_VALUE_OPEN : EventRequest::EVT_VALUE_CLOSE, nullptr);
        return;
    }
    engine::log("请求提现配置数据失败");
    sendTixianConfigLocal(nullptr);
    if (done)
        guarded("the configuration's completion", [&] { done(false); });
    // Goes out only while the event is owed: once the server has taken this value, a later
    // successful retry sends no second one.
    SendGetTixianSwitchEventRequest(EventRequest::EVT_VALUE_TIMEOUT_ERROR, nullptr);
}

std::string HongbaoData::LocalHelpUrl() {
    return GameSettings::current().helpPageHost + LOCAL_HELP_PATH +
           "?appid=" + queryValue(PlatformUtils::GetAppId());
}

// Builds one open type 3 tier for each entry of CASHES, in that order. The order matters, since
// the queries return the first match. Records from before are dropped along with the old tiers.
void HongbaoData::sendTixianConfigLocal(BoolCallback callbackDone) {
    tixianRecords.clear();
    tixianConfigs.clear();
    for (float amount : PlayerCashPoint::CASHES) {
        TixianConfigActivity tier;
        tier.type = 3;
        tier.amount = amount;
        tier.isComplete = false;
        tixianConfigs.push_back(std::move(tier));
    }
    // If the address cannot be built, the tiers are already in place and descUrl keeps its former
    // value.
    guarded("the built-in help page", [] { descUrl = LocalHelpUrl(); });
    if (callbackDone)
        guarded("the built-in tiers' completion", [&] { callbackDone(true); });
}

// --- payout ---

void HongbaoData::SendTixianToServer(const WechatUserInfo* user, const TixianConfigActivity& conf,
                                     ResultCallback callbackDone) {
    const auto finish = [](const ResultCallback& done, bool ok, const std::string& msg) {
        if (done)
            guarded("the payout's completion", [&] { done(ok, msg); });
    };
    if (user == nullptr) {
        finish(callbackDone, false, GameStrings::Get("errNeedWechatLogin"));
        return;
    }
    if (!GameCtrl::hasDetectDateTime) {
        finish(callbackDone, false, GameStrings::Get("errNetworkInvalid"));
        return;
    }
    // Where the tier stands in the list, so that the list's own entry is marked complete.
    std::optional<size_t> index;
    // Compares addresses, not values: a reference to the list's third entry gives index 2, while a
    // copy held elsewhere gives none. A position is kept because, unlike a pointer, it survives a
    // reallocation of the vector.
    if (!tixianConfigs.empty() && &conf >= tixianConfigs.data() &&
        &conf < tixianConfigs.data() + tixianConfigs.size())
        index = static_cast<size_t>(&conf - tixianConfigs.data());
    // `conf` may point into tixianConfigs, whose entries can be replaced during the request, so
    // the code from here on works with this copy.
    tixianConf = conf;
    callbackDone_SendTixian = std::move(callbackDone);

    // At most one is expected to be filled. If both stay empty there was no usable answer, and the
    // caller gets a failure with an empty message.
    std::optional<TixianResponse> paid;
    std::optional<TixianResponse> refused;
    guarded("the payout request", [&] {
        TixianRequest request;
        request.amount = TixianRequest::AmountText(tixianConf->amount);
        request.type = tixianConf->type;
        request.openid = user->openid;
        request.accessToken = user->accesstoken;
        HongbaoSender::SendToServer<TixianRequest>(
            request, [&paid](const TixianResponse& response) { paid = response; },
            [&refused](const TixianResponse& response) { refused = response; }, TixianRequest::TIMEOUT);
    });
    ResultCallback done = std::exchange(callbackDone_SendTixian, nullptr);
    TixianConfigActivity tier = *std::exchange(tixianConf, std::nullopt);

    if (!paid) {
        finish(done, false, refused ? refused->msg : std::string());
        return;
    }
    if (!index) {
        // A copy of a tier: mark the first matching open tier of the list.
        for (size_t i = 0; i < tixianConfigs.size(); ++i) {
            const TixianConfigActivity& t = tixianConfigs[i];
            // Comparing floats exactly works here because a copied tier carries the very same
            // amount, not a computed one.
            if (!t.isComplete && t.type == tier.type && t.amount == tier.amount) {
                index = i;
                break;
            }
        }
    }
    // The size is checked again because the index was taken before the request and the list may
    // have become shorter since.
    if (index && *index < tixianConfigs.size())
        tixianConfigs[*index].isComplete = true;
    // Kept apart from the tiers: a new configuration replaces tixianConfigs but leaves this list
    // alone until Reset().
    paidOut.push_back(tier);
    paidOut.back().isComplete = true;
    tixianRecords = std::move(paid->withdrawHistory);
    // Types 1 and 2 leave the cash balance untouched. The server has paid by now, so an error in
    // the local deduction is only logged and the caller is still told of success.
    if (tier.type > 2)
        guarded("taking the payout off the balance", [&] { PlayerCashPoint::inst().DoTixian(tier.amount); });
    finish(done, true, paid->msg);
}

// --- queries ---

float HongbaoData::GetSpecialHongbaoConf() {
    // Takes the first cash tier in list order, paid out or not; 0 means that there is none.
    for (const TixianConfigActivity& tier : tixianConfigs)
        if (tier.type >= 3)
            return tier.amount;
    return 0.0f;
}

float HongbaoData::GetSpecialHongbaoConfNotComplete() {
    // With 10 paid out and 20 and 50 still open, this gives 20 where GetSpecialHongbaoConf() gives
    // 10. HongbaoCashWin takes 0 as no target, so no special packet applies.
    for (const TixianConfigActivity& tier : tixianConfigs)
        if (tier.type >= 3 && !tier.isComplete)
            return tier.amount;
    return 0.0f;
}

// --- switching the cash layer on ---

bool HongbaoData::ReadCashSwitch(const Callback& onCashLayerOn) {
    // The switch is read once until Reset(). Later callers get the stored result, and their
    // onCashLayerOn is not run.
    if (switchRead_)
        return PlayerCashPoint::isEnabled;
    switchRead_ = true;
    // The value "1" stays in test mode and also when the platform call throws, so the layer is
    // then switched on.
    std::string text = "1";
    if (!GameCtrl::isTestEnabled) {
        guarded("reading the red-packet switch", [&text] { text = PlatformUtils::GetRedPacketSwitch(); });
        engine::log("GetRedPacketSwitch return " + text);
    }
    long long value = 0;
    // Zero, a negative number and text that is no number all leave isEnabled as it was.
    if (parseWholeNumber(text, value) && value > 0) {
        // Set before the two steps below, so that the screen and the newcomer packet already find
        // the layer on.
        PlayerCashPoint::isEnabled = true;
        if (onCashLayerOn)
            guarded("switching the screen to the cash layer", onCashLayerOn);
        guarded("the newcomer packet", [] { PlayerCashPoint::CheckForInit(nullptr); });
    }
    return PlayerCashPoint::isEnabled;
}

bool HongbaoData::cashSwitchRead() {
    return switchRead_;
}

bool HongbaoData::switchConfigDone() {
    return configDone_;
}

// The callback is taken by value because the coroutine outlives its caller's statement: a
// reference could dangle after the first wait.
engine::Task HongbaoData::RunCashSwitch(Callback onCashLayerOn) {
    // The requests below return without sending while the date is unknown, so asking earlier would
    // only raise network tips.
    while (!GameCtrl::hasDetectDateTime)
        co_await engine::realSeconds(TIME_POLL_SECONDS);
    // configDone_ ends a second run here, before it repeats the event and the configuration.
    if (!ReadCashSwitch(onCashLayerOn) || configDone_)
        co_return;
    SendGetCashSwitchEventRequest();
    for (;;) {
        bool succeeded = false;
        // Capturing a local is sound because the completion runs before SendTixianConfigRequest()
        // returns.
        SendTixianConfigRequest([&succeeded](bool ok) { succeeded = ok; });
        if (succeeded)
            break;
        // The built-in tiers already serve the player during this wait; the loop goes on only to
        // replace them with the server's answer.
        co_await engine::realSeconds(CONFIG_RETRY_SECONDS);
    }
    configDone_ = true;
    // If this report gets no answer, haveSendAmount stays false and the next call through the
    // PlayerCashPoint hook tries again.
    SendAmountToServer();
}

// Also drops the showTip, showTixianWin and showHwTixianWin hooks, so the UI has to set them again
// afterwards. The hook and the isEnabled flag in PlayerCashPoint are not touched here.
void HongbaoData::Reset() {
    tixianConfigs.clear();
    tixianRecords.clear();
    descUrl.clear();
    paidOut.clear();
    isNewUserForEvent_GetCashSwitch = false;
    isNewUserForEvent_OpenTixianUI = false;
    isNewUserForEvent_GetTixianSwitch = false;
    haveSendAmount = false;
    callbackDone_SendEvent = nullptr;
    callbackDone_SendTixianConfig = nullptr;
    tixianConf.reset();
    callbackDone_SendTixian = nullptr;
    showTip = nullptr;
    showTixianWin = nullptr;
    showHwTixianWin = nullptr;
    reportInFlight_ = false;
    switchRead_ = false;
    configDone_ = false;
}

} // namespace Tankorb
