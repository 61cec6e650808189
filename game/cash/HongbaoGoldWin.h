// A red packet of points (gold bricks) ("HongbaoGoldWinUI", top-most layer, modal, with
// animations). The points are credited as soon as the packet shows - closing it unopened keeps
// them; with a placement, opening asks for a video, and a watched one credits the points a second
// time and doubles what the packet shows. Opening shows the award burst (HongbaoAwardGoldWin),
// which closes this window when it goes. Closing reports whether the packet was opened.
//
// Children as the cash packet's (HongbaoCashWin), plus the rich text "amount" (the brick icon and
// the points) and "tipCashAmount" (the points' money).
#pragma once

#include "game/core/AssetNames.h"
#include "game/ui/BaseWindow.h"

#include <functional>
#include <string>

namespace Tankorb {

class AD_VideoButtion;
class HongbaoBg;
class HongbaoTipNeed;

class HongbaoGoldWin : public BaseWindow {
public:
    using CloseCallback = std::function<void(bool opened)>;

    static constexpr std::string_view EFFECT_BTN_OPEN = AssetNames::EFFECT_HB_OPEN_POINTS;
    static constexpr const char* ICON_POINTS = "ui://Tankorb/tb_jinzhuan";

    HongbaoGoldWin(int amount, std::string adName, CloseCallback cbOnClose);

    void onClickOpen();
    void onClickClose();

    int amount = 0; // points
    std::string adName;
    CloseCallback cbOnClose;
    bool isOpened = false;
    HongbaoBg* bg = nullptr;
    HongbaoTipNeed* tipNeed = nullptr;
    AD_VideoButtion* btnVideo = nullptr;

private:
    void onUIComplete();
    void onAdPlayed(bool watched);
    void open();
    void showOpened();
    void showAmounts();

    // What the packet shows: the points, twice them after the video.
    int shownAmount_ = 0;
    bool closed_ = false;
};

} // namespace Tankorb
