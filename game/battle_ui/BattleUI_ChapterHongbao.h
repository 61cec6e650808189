// The endless panel's hint about the next red packet ("cashPoint"): how many chapters are still
// to clear before one ("tip"), and the withdrawal button of the edition ("btnTixian" at home,
// "btnTixianHw" overseas). Shown only while the cash layer is on and the endless source still has
// a reward to give.
#pragma once

#include "game/ui/BaseComponent.h"

#include <string>

namespace Tankorb {

class BattleUI_ChapterHongbao : public BaseComponent {
public:
    explicit BattleUI_ChapterHongbao(uikit::UiObject* obj);

    // Rewrites the tip for a run at `currChapterIndex` cleared chapters; nothing unless
    // canGetCash.
    void refresh(int currChapterIndex, bool isNewScore);
    // The tip for a run at `currChapterIndex` with the best score `bestScore`.
    [[nodiscard]] static std::string TipText(int currChapterIndex, bool isNewScore, int bestScore);

    bool canGetCash = false;
};

} // namespace Tankorb
