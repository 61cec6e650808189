// The overseas red packet ("HwHongbaoCollectWinUI", top-most layer, modal, with animations): the
// twin of the home edition's cash packet (HongbaoCashWin) in one window, with amounts in USD and
// no opened-packet window after it. The same credits, the same special packet, the same rule for
// a packet that needs a video (no video ready when it is asked for: closed at once, false
// reported). Closing reports whether the packet was opened.
//
// Children: "win/btnClose" (hidden for its first DELAY_SHOW_CLOSE seconds), "btnCollect" (the
// collect button of a packet with a video), "btnCollectNoAD" (of one without), controller
// "opened", texts "amount", "tipAD", "tipNeed", "tipMsg".
#pragma once

#include "game/ui/BaseWindow.h"

#include <functional>
#include <string>

namespace Tankorb {

class AD_VideoButtion;

class HwHongbao_CollectWin : public BaseWindow {
public:
    using CloseCallback = std::function<void(bool opened)>;
    using CashCallback = std::function<void(float)>;

    static constexpr float DELAY_SHOW_CLOSE = 3.0f;

    struct Occasion {
        std::string tipMsg;
        std::string amountCaption; // empty: "hbCaptionCash"
        float autoOpenSeconds = -1.0f;
        std::string uiBtnOpened;
        CashCallback onOpened;
    };

    void onClickCollect();
    void Open();
    void onClickClose();

    float cash = 0.0f; // USD, credited as yuan to the same balance
    std::string adName;
    CloseCallback cbOnClose;
    std::string uiBtnOpened;
    CashCallback onOpened;
    bool isOpening = false;
    bool isOpened = false;
    AD_VideoButtion* btnVideo = nullptr;

protected:
    HwHongbao_CollectWin(float cash, std::string adName, CloseCallback cbOnClose, Occasion occasion);

private:
    void buildUI();
    void onUIComplete();
    void onAdReady(bool ready);
    void onAdPlayed(bool watched);
    void showOpened();
    void closeReporting();

    Occasion occasion_;
    bool uiAsked_ = false;
    bool noVideoAtOpen_ = false;
    bool reported_ = false;
};

} // namespace Tankorb
