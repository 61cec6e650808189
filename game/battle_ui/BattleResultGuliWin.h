// The encouragement shown after every cleared chapter: plays "Sound_fighting", grades the
// chapter by the shells left (controller "show") and counts the grade's laboratory counter once,
// then closes by itself after 1.5 s and calls the close callback. Not modal.
//
//   new BattleResultGuliWin([this] { checkUnlockTank(); });   // owned by the open windows
#pragma once

#include "game/ui/BaseWindow.h"

#include <string_view>

namespace Tankorb {

class BattleResultGuliWin : public BaseWindow {
public:
    // Seconds the window stays before it closes and calls back.
    static constexpr float STAY_SECONDS = 1.5f;

    // The grade of a chapter cleared with `left` of `total` shells: the page of the controller
    // "show" and the laboratory counter it counts.
    struct Grade {
        int show = 2;
        std::string_view labTask;
    };
    [[nodiscard]] static Grade GradeOf(int total, int left);

    explicit BattleResultGuliWin(Callback onClose);

    Callback callbackOnClose;

private:
    void onUIComplete();
    // The stay is over: close, then call back (once).
    void onStayOver();
};

} // namespace Tankorb
