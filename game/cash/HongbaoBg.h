// The packet graphic of a red-packet window (the component on the window's child "bg"): the
// closed packet with its open button, which on Open() flips through the opening pictures and ends
// on the opened packet.
//
// Children: "btnClose" (hidden for its first DELAY_SHOW_CLOSE seconds, then the window's close),
// "bg" (graph of the packet effects "HB_bg0" closed, "HB_bg1" opening, "HB_bg2" opened),
// "btnOpen" (the window's open action; its graph "effect" shows the open-button effect the window
// names) and "btnOpened" (hidden until the packet is open and `uiBtnOpened` is set; its graph
// "effect" shows that effect; tapping it closes the window).
#pragma once

#include "game/core/AssetNames.h"
#include "game/ui/BaseComponent.h"

#include <functional>
#include <string>

namespace Tankorb {

class HongbaoEffects;

class HongbaoBg : public BaseComponent {
public:
    using Callback = std::function<void()>;

    static constexpr float DELAY_SHOW_CLOSE = 3.0f;
    // From the opening picture to the opened one.
    static constexpr float DELAY_OPENED = 0.25f;
    static constexpr std::string_view EFFECT_CLOSED = AssetNames::EFFECT_HB_BG_CLOSED;
    static constexpr std::string_view EFFECT_OPENING = AssetNames::EFFECT_HB_BG_OPENING;
    static constexpr std::string_view EFFECT_OPENED = AssetNames::EFFECT_HB_BG_OPENED;

    // Plays "Sound_inform", wires the buttons (`onClose` for "btnClose" and "btnOpened", `onOpen`
    // for "btnOpen") and loads the closed packet and `btnOpenEffect` into the open button.
    HongbaoBg(uikit::UiObject* obj, std::string btnOpenEffect, std::string uiBtnOpened, Callback onClose,
              Callback onOpen);

    // The opening sequence; `onShowed` runs when the opened packet is up (DELAY_OPENED later).
    // Ignored while opening or once opened.
    void Open(Callback onShowed);

    bool isOpening = false;
    bool isOpened = false;
    std::string uiBtnOpened;
    HongbaoEffects* effects = nullptr;

private:
    void showOpened(const Callback& onShowed);

    float closeWidth_ = 0.0f;
};

} // namespace Tankorb
