// A closed cash red packet ("HongbaoCashWinUI", top-most layer, modal, with animations): the
// packet graphic (HongbaoBg), a caption of the occasion, the hint of what is missing to the next
// withdrawal, and - for most occasions - a rewarded video that must be watched before the packet
// opens. Opening it credits the occasion's value (onOpened) and hands over to the opened packet
// (HongbaoCashOpenedWin), which reports to the occasion's close callback; closing it unopened
// reports false.
//
// A packet that needs a video is shown only once a video is ready: when the first check finds
// none, the window closes at once and reports false (the occasion is lost, nothing is credited).
//
// The special packet: while the cash server has set a balance limit L and its first cash tier
// not withdrawn yet, T, lies above the balance B and within 5 yuan of it (B < T <= B + 5), and
// B + 5 <= L, the packet is worth exactly 5 yuan instead of its own value; those 5 are added to
// the cash store here and the occasion credits nothing.
//
// The occasions (HongbaoInitWin, HongbaoStageNormalWin, ...) are thin subclasses that give the
// amount, the placement and an Occasion.
#pragma once

#include "game/core/AssetNames.h"
#include "game/ui/BaseWindow.h"

#include <functional>
#include <string>

namespace Tankorb {

class AD_VideoButtion;
class HongbaoBg;
class HongbaoTipNeed;

class HongbaoCashWin : public BaseWindow {
public:
    using CloseCallback = std::function<void(bool opened)>;
    using CashCallback = std::function<void(float yuan)>;

    static constexpr std::string_view EFFECT_BTN_OPEN = AssetNames::EFFECT_HB_OPEN_CASH;

    // What an occasion sets.
    struct Occasion {
        std::string tipMsg;            // the caption "tipMsg" (a game string's text)
        std::string amountCaption;     // "amount" before opening; empty: "hbCaptionCash"
        float autoOpenSeconds = -1.0f; // opens by itself this long after the UI is ready; < 0: never
        std::string uiBtnOpened;       // effect of the opened packet's button; empty: none
        CashCallback onOpened;         // the occasion's credit of what the packet gave
    };

    // Whether the special packet applies to a balance of `balance` yuan now (the rule above).
    [[nodiscard]] static bool IsSpecialHongbao(float balance);

    // The tap on the open button: plays the video first when the packet needs one (a tip when
    // none is ready), else opens.
    void onClickOpen();
    // Opens the packet; ignored while it opens or once it is open.
    void Open();
    // Closes the packet unopened: cbOnClose(false).
    void onClickClose();

    float cash = 0.0f; // yuan
    std::string adName;
    CloseCallback cbOnClose;
    std::string uiBtnOpened;
    CashCallback onOpened;
    HongbaoBg* bg = nullptr;
    HongbaoTipNeed* tipNeed = nullptr;
    AD_VideoButtion* btnVideo = nullptr;

protected:
    HongbaoCashWin(float cash, std::string adName, CloseCallback cbOnClose, Occasion occasion);

private:
    void buildUI();
    void onUIComplete();
    void onAdReady(bool ready);
    void onAdPlayed(bool watched);
    void afterOpening();
    void showOpened(float credited);
    void closeReporting(bool opened);

    Occasion occasion_;
    bool uiAsked_ = false;
    bool noVideoAtOpen_ = false;
    bool reported_ = false;
};

} // namespace Tankorb
