// The opened red packet ("HongbaoCashOpenedWinUI", top-most layer, modal, with animations): the
// packet's value, the balance, a native ad, a three-second countdown before the window can be
// closed, the way to the withdrawal and - with a placement - a video that doubles the packet.
// Closing reports to the occasion's callback whether the withdrawal button was showing (true
// once the packet counts as collected); the withdrawal hands the callback to the withdrawal window.
//
// Children: controller "countDown" (pages 0..3: the seconds left; "btnClose" shows on 0),
// texts "amount" ("{0:0.##}元") and "amountTotal" ("{0:0.##}"), buttons "btnClose", "btnTixian",
// "btnGet2" (the doubling video), graph "effectBtnTixian"; the native-ad strip "ad" beside the body.
#pragma once

#include "game/core/AssetNames.h"
#include "game/ui/BaseWindow.h"

#include <functional>
#include <string>

namespace Tankorb {

class AD_LoadMsg;
class AD_VideoButtion;
class HongbaoEffects;

class HongbaoCashOpenedWin : public BaseWindow {
public:
    using CloseCallback = std::function<void(bool)>;
    using CashCallback = std::function<void(float yuan)>;

    static constexpr int COUNT_DOWN_SECONDS = 3;
    static constexpr std::string_view EFFECT_BTN_TIXIAN = AssetNames::EFFECT_HB_BTN_TIXIAN;

    // What the packet credits: `onGot` when it shows, `onDoubleGot` after the doubling video.
    struct Credits {
        CashCallback onGot;
        CashCallback onDoubleGot;
    };

    HongbaoCashOpenedWin(float cash, std::string adName, CloseCallback cbOnClose, Credits credits = {});

    void onClickClose();
    void onClickTixian();

    float cash = 0.0f;
    std::string adName;
    CloseCallback cbOnClose;
    CashCallback onGot;
    CashCallback onDoubleGot;
    AD_LoadMsg* adLoadMsg = nullptr;
    AD_VideoButtion* btnGet2 = nullptr;
    HongbaoEffects* effects = nullptr;
    // The doubling video was watched.
    bool doubled = false;

private:
    void onUIComplete();
    void startCountDown();
    void doCountDown();
    void onAdReady(bool ready);
    void onAdPlayed(bool watched);
    void showAmounts(float shown);
    [[nodiscard]] bool tixianShown() const;

    uikit::TimerId countDownTimer_ = 0;
    bool done_ = false;
};

} // namespace Tankorb
