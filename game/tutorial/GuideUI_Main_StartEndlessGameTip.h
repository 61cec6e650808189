// The tip of the endless step: the hand on the endless button and the game string
// "tipGuideStartEndless" in the bubble "tip".
#pragma once

#include "game/tutorial/GuideBaseUITip.h"
#include "game/tutorial/GuideUI_Main_StartEndlessGame.h"

namespace Tankorb {

class GuideUI_Main_StartEndlessGameTip : public GuideBaseUITip<GuideUI_Main_StartEndlessGame> {
public:
    explicit GuideUI_Main_StartEndlessGameTip(GuideUI_Main_StartEndlessGame* overlay);

protected:
    void onUIComlete() override;
};

} // namespace Tankorb
