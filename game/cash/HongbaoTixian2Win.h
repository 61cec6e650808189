// The withdrawal window ("HongbaoTixian2WinUI", layer "TopTop", modal, no animations): the
// player's user id and balance in "infos", the tier picker on "jine0" (HongbaoTixian2_Jine) and
// "btnTixian", which pays the selected tier out to the player's messaging-app (WeChat) wallet
// through HongbaoData::SendTixianToServer. Without a stored user record the tap first logs in
// through the SDK and fetches the record (kept by WechatUserRecord, never in the preferences);
// a stored record skips the login. The tier checks come before any request; the server's
// message is shown as a floating tip. While a payout runs the window does not close.
//
// Opened through HongbaoTixianWin::Show; owned by the open windows' registry.
#pragma once

#include "game/ui/BaseWindow.h"

#include <functional>
#include <string>

namespace uikit {
class UiController;
}

namespace Tankorb {

class AD_LoadMsg;
class HongbaoTixian2_Jine;
class TixianConfigActivity;

class HongbaoTixian2Win : public BaseWindow {
public:
    using CloseCallback = std::function<void(bool)>;

    // Seconds the tips stay: a refused check, a failed login, the server's message.
    static constexpr float TIP_CHECK_SECONDS = 1.0f;
    static constexpr float TIP_LOGIN_SECONDS = 2.0f;
    static constexpr float TIP_SERVER_SECONDS = 3.0f;

    // `callbackOnClose` (may be empty) runs with true when the player closes the window.
    explicit HongbaoTixian2Win(CloseCallback callbackOnClose);

    // The windows that "btnRecord" (the withdrawal history) and "btnZhuanqian" (how to earn
    // money) open; the red-packet windows install them. While one is empty its button opens
    // nothing and says so in the log.
    static inline std::function<void()> showRecordWin;
    static inline std::function<void()> showZhuanqianWin;

    // The withdrawal tap: login when no user record is stored, then the tier checks and the
    // payout.
    void onClickTixian();
    // The close tap: refused with "正在提现，请稍候" while a payout runs.
    void onClose();
    // Redraws the user id and the amounts of "infos".
    void showAmounts();

    void Dispose() override;

    CloseCallback cbOnClose;
    // The stored user record as last read ("" when none).
    std::string userinfo;
    bool isTixianDoing = false;
    AD_LoadMsg* adYuans = nullptr;
    HongbaoTixian2_Jine* jine = nullptr;
    uikit::UiObject* infos = nullptr;
    uikit::UiObject* btnTixian = nullptr;
    uikit::UiController* ctrlState = nullptr;

private:
    void onUIComplete();
    void doLogin();
    void onLoginFailed();
    // The checks of the selected tier; true when it may be paid out (else its tip is shown).
    bool checkTier(const TixianConfigActivity* tier);
    void doTixian(const TixianConfigActivity& tier);
    void onTixianDone(bool isSucc, const std::string& msg);

    // A login and user-record fetch through the SDK is under way (its answer comes on a later
    // frame); further taps wait for it.
    bool isLoggingIn_ = false;
};

} // namespace Tankorb
