// The battle step on trick shots: the marked area as designed and a line on bank shots; a tap anywhere goes on. No check opens it today; the overlay is kept for a step the tutorial can add.
#pragma once

#include "game/tutorial/GuideBaseUI.h"

namespace Tankorb {

class GuideUI_Battle_Tricks : public GuideBaseUI {
public:
    GuideUI_Battle_Tricks();

protected:
    void onUIComlete() override;
};

} // namespace Tankorb
