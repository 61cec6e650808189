// What the game knows from the cash server about withdrawals (the tiers, the player's history,
// the help page), the requests it sends to that server and when, and how their answers reach the
// cash balance (PlayerCashPoint). Also the start-up sequence that switches the cash layer on and
// drives the first requests.
//
// Every request is one blocking exchange (HongbaoSender): its callbacks have run when the call
// returns. Answers are applied here after the exchange, once, so a callback given by a caller
// that throws cannot make an answer count twice or turn a success into a failure; such an error
// is logged and goes no further. Nothing is sent before the network time is known
// (GameCtrl::hasDetectDateTime).
//
// All state is static and lives for the process; Reset() (registered with engine::StaticState)
// forgets it.
#pragma once

#include "engine/task/Task.h"
#include "game/cash/TixianConfigActivity.h"
#include "game/cash/TixianHistory.h"
#include "game/cash/WechatUserInfo.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tankorb {

class HongbaoData {
public:
    HongbaoData() = delete;

    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;
    using ResultCallback = std::function<void(bool, const std::string&)>;

    // The tank whose unlocking is the goal of goal tiers (type 1).
    static constexpr int UnlockTankId = 5;
    // The tip shown when a request cannot be sent for want of a network time.
    static constexpr const char* TIP_CHECK_NETWORK = "请检查网络";
    // Path of the built-in withdrawal help page under GameSettings::helpPageHost.
    static constexpr const char* LOCAL_HELP_PATH = "/tx/txsm.html";
    // Seconds between two configuration requests of the switch sequence while they fail.
    static constexpr double CONFIG_RETRY_SECONDS = 5.0;
    // Seconds between two looks at the network time while the switch sequence waits for it.
    static constexpr double TIME_POLL_SECONDS = 1.0;

    // Withdrawal tiers in server order, and the history as last received.
    static inline std::vector<TixianConfigActivity> tixianConfigs;
    static inline std::vector<TixianHistory> tixianRecords;
    // Address of the withdrawal help page.
    static inline std::string descUrl;
    // The tiers the server paid out in this run, in the order of the payouts.
    static inline std::vector<TixianConfigActivity> paidOut;

    // Events still owed this run; set true each time the player data is read at start
    // (OweNewUserEvents on "PLAYER_DATA_INIT"), and each cleared only when its event was sent
    // successfully.
    static inline bool isNewUserForEvent_GetCashSwitch = false;   // "cashUseValue"
    static inline bool isNewUserForEvent_OpenTixianUI = false;    // "withdrawUseValue"
    static inline bool isNewUserForEvent_GetTixianSwitch = false; // "withdrawRetValue"
    // A balance report has succeeded this run.
    static inline bool haveSendAmount = false;

    // Completions of the requests in flight (one slot per kind: only one exchange runs at a
    // time). Empty outside an exchange.
    static inline Callback callbackDone_SendEvent;
    static inline BoolCallback callbackDone_SendTixianConfig;
    static inline std::optional<TixianConfigActivity> tixianConf; // the tier being paid out
    static inline ResultCallback callbackDone_SendTixian;

    // Shows a floating tip (the tips window of the UI layer installs itself here). While empty,
    // the text is only logged. Called with TIP_CHECK_NETWORK.
    static inline std::function<void(const std::string& text)> showTip;
    // Open the withdrawal window (HongbaoTixianWin::Show; the argument runs with true when the
    // player closes it) and the overseas balance window (HwHongbao_TixianWin). Installed by the
    // UI's start-up, so that screens and windows open them without including their headers;
    // empty until then.
    static inline std::function<void(std::function<void(bool)> callbackOnClose)> showTixianWin;
    static inline std::function<void()> showHwTixianWin;

    // Makes the cash-point model report its balance through SendAmountToServer when its setters
    // change a value (PlayerCashPoint::sendAmountToServer), and the three events above owed again
    // whenever the player data is read at start. Called once at start-up, before the player data
    // is read, and after the reset between tests too.
    static void Init();
    // Makes the three new-user events owed again.
    static void OweNewUserEvents();

    // --- requests ---

    // Reports the balance (CashFen(cashTotal), videoNums) unless a report already succeeded this
    // run or no network time is known. On success the server's limit becomes
    // PlayerCashPoint::maxBalance and, when the server keeps less than the local balance, the
    // balance is clamped to the new caps and saved. A failure is silent; the next call tries
    // again. A call made while a report is in flight (from a setter run by its answer) is
    // ignored.
    static void SendAmountToServer();

    // Posts one event. Without a network time `callbackDone` runs at once, the tip is shown and
    // nothing is sent. Else it runs once the server has taken the event; on a failure it does
    // not run and "发送事件请求数据失败" is logged. `callbackDone` may be empty.
    static void SendEventRequest(const std::string& eventId, const std::string& eventValue,
                                 Callback callbackDone);
    // "reachGoal" with an empty value.
    static void SendReachGoalEventRequest(Callback callbackDone);
    // "wxLogin" with "success" or "fail".
    static void SendWxLoginEventRequest(bool isSucc, Callback callbackDone);
    // The three owed events: each is sent only while its flag is set, with the flag cleared
    // when the server took it. When it is not owed, or cannot be sent for want of a network
    // time, `callbackDone` runs at once and the flag stays as it was.
    // "cashUseValue": "1" when the cash layer is on, else "0".
    static void SendGetCashSwitchEventRequest();
    // "withdrawRetValue" with `val` ("1", "0" or "2").
    static void SendGetTixianSwitchEventRequest(const std::string& val, Callback callbackDone);
    // "withdrawUseValue": "1" when tiers are known, else "0".
    static void SendOpenTixianUIEventRequest(Callback callbackDone);

    // Fetches the tiers, the history and the help page. On success: the player is no longer new
    // to the server, tiers and history are replaced (an empty tier list installs the built-in
    // tiers), tiers of CASHES[0] (30 yuan) and more become type 3, `callbackDone(true)` runs and
    // "withdrawRetValue" is posted ("1" when the server sent tiers, "0" when it sent none). On
    // failure: "请求提现配置数据失败" is logged, the built-in tiers are installed,
    // `callbackDone(false)` runs and "withdrawRetValue" "2" is posted. Without a network time:
    // `callbackDone(false)` and the tip, nothing sent.
    static void SendTixianConfigRequest(BoolCallback callbackDone);
    // Installs the built-in tiers: one of type 3 per CASHES entry (30, 50, 100), no history, the
    // built-in help page; then `callbackDone(true)` when given.
    static void sendTixianConfigLocal(BoolCallback callbackDone);

    // Asks for a payout of tier `conf` to `user` (null: not signed in; not kept). Refused at once
    // with (false, the text of "errNeedWechatLogin") without a user and (false, the text of
    // "errNetworkInvalid") without a network time. On success the tier is marked complete (in
    // tixianConfigs too when it is one of them), the history is replaced, a tier of type 3 or
    // more is taken off the balance (PlayerCashPoint::DoTixian), the tier is added to paidOut,
    // and `callbackDone(true, the
    // server's msg)` runs. On failure nothing changes and `callbackDone(false, msg)` runs with
    // the server's msg, empty when the exchange itself failed.
    static void SendTixianToServer(const WechatUserInfo* user, const TixianConfigActivity& conf,
                                   ResultCallback callbackDone);

    // --- queries ---

    // Amount of the first tier of type 3 or more, else 0.
    [[nodiscard]] static float GetSpecialHongbaoConf();
    // Amount of the first tier of type 3 or more that is not complete, else 0.
    [[nodiscard]] static float GetSpecialHongbaoConfNotComplete();
    // The built-in help page: helpPageHost + LOCAL_HELP_PATH + "?appid=" + the SDK's app id.
    [[nodiscard]] static std::string LocalHelpUrl();

    // --- switching the cash layer on ---

    // Reads the red-packet switch once per run ("1" in a test build, else the SDK's switch,
    // logged as "GetRedPacketSwitch return <value>"). A whole number above 0 sets
    // PlayerCashPoint::isEnabled, runs `onCashLayerOn` (may be empty; the main screen swaps its
    // buttons there) and the newcomer-packet check. Later calls change nothing. Returns
    // PlayerCashPoint::isEnabled.
    static bool ReadCashSwitch(const Callback& onCashLayerOn);
    // Whether ReadCashSwitch has read the switch this run.
    [[nodiscard]] static bool cashSwitchRead();
    // Whether a configuration request of the switch sequence has succeeded this run.
    [[nodiscard]] static bool switchConfigDone();

    // The switch sequence, as a task for the main screen's red-packet component to start with
    // itself as owner (it ends with the component): wait until the network time is known (a look
    // every TIME_POLL_SECONDS of real time), ReadCashSwitch(onCashLayerOn); if the layer is on,
    // post the owed "cashUseValue" event and request the configuration until a request succeeds
    // (CONFIG_RETRY_SECONDS apart), then report the balance. Once the configuration has succeeded
    // in a run, a later run of the task does nothing more than ReadCashSwitch; a task that
    // ended before the success is picked up by the next one (the next main screen).
    // `onCashLayerOn` is copied into the task.
    [[nodiscard]] static engine::Task RunCashSwitch(Callback onCashLayerOn);

    // Forgets everything (tests; registered with engine::StaticState).
    static void Reset();

private:
    // Shows TIP_CHECK_NETWORK through showTip, or logs it.
    static void showNetworkTip();
    // Sends one owed event: only while `owed` is set; clears it when the server took it.
    static void sendOwedEvent(bool& owed, const char* eventId, const std::string& value,
                              Callback callbackDone);
    // Tiers of CASHES[0] and more become type 3.
    static void promoteCashTiers(std::vector<TixianConfigActivity>& tiers);
    // Runs a caller's callback, logging instead of passing on what it throws.
    static void guarded(const char* what, const std::function<void()>& call);

    static inline bool reportInFlight_ = false;
    static inline bool switchRead_ = false;
    static inline bool configDone_ = false;
};

} // namespace Tankorb
