// The tip of the start-game step: the hand on the start button and the line "tip" beside it, kept inside the screen.
#pragma once

#include "game/tutorial/GuideUI_Main_StartGame.h"
#include "game/tutorial/GuideBaseUITip.h"

namespace Tankorb {

class GuideUI_Main_StartGameTip : public GuideBaseUITip<GuideUI_Main_StartGame> {
public:
    explicit GuideUI_Main_StartGameTip(GuideUI_Main_StartGame* overlay);
};

} // namespace Tankorb
