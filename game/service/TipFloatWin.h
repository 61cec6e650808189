// The floating tip: a short message in a dark pill in the middle of the screen, above everything
// (layer "TopTop"), that takes no touches, stays `staySeconds`, fades out (the package's
// transition "hide") and closes itself. Every part of the game shows its short messages with it:
//
//   new TipFloatWin(GameStrings::Get("noAdVideo"), -1);   // owned by the open windows' registry
//
// Several tips can be on screen at once; each lives on its own. An empty text shows nothing and
// leaves no window behind.
#pragma once

#include "game/ui/BaseWindow.h"

#include <string>

namespace Tankorb {

class TipFloatWin : public BaseWindow {
public:
    // The stay used when the caller passes -1.
    static constexpr float STAY_SECONDS = 1.0f;

    // Shows `content` for `staySeconds` (-1, or any negative stay: STAY_SECONDS).
    explicit TipFloatWin(std::string content, float staySeconds = -1.0f);

    std::string content;
    float staySeconds = STAY_SECONDS;

private:
    void onUIComplete();
    void onStayOver();
};

} // namespace Tankorb
