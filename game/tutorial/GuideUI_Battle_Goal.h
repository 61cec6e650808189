// The battle step on the goals: the marked area over the rack as designed and a line on what to knock down; a tap anywhere goes on. No check opens it today; the overlay is kept for a step the tutorial can add.
#pragma once

#include "game/tutorial/GuideUI_Battle.h"

namespace Tankorb {

class GuideUI_Battle_Goal : public GuideUI_Battle {
public:
    explicit GuideUI_Battle_Goal(uikit::UiObject* chapterPanel);

protected:
    void onUIComlete() override;
};

} // namespace Tankorb
