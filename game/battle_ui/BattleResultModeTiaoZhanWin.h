// The result of a challenge run of `chapterScore` cleared chapters (20: finished): records the
// run, grants its reward, a rewarded video doubles it, and the diamonds fly into the currency
// bar before the way back to the main scene.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectHandle.h"
#include "game/battle_ui/BattleResultWin.h"

#include <cstdint>

namespace Tankorb {

class AD_VideoButtion;
class PlayerGoldDiam;

class BattleResultModeTiaoZhanWin : public BattleResultWin {
public:
    explicit BattleResultModeTiaoZhanWin(int chapterScore);

    // The diamonds of a run of `chapterScore` chapters with the tank award `tankAward`.
    [[nodiscard]] static uint64_t AwardOf(int chapterScore, int tankAward);

    void Dispose() override;

    int chapterScore = 0;
    bool finished = false;
    uint64_t awardDiamonds = 0;
    AD_VideoButtion* btnPlay = nullptr;
    // The currency bar on "gold_diam" the diamonds fly into.
    PlayerGoldDiam* goldDiam = nullptr;

private:
    void onUIComplete();
    void onClickGet();
    void onAdPlayed(bool watched);
    // The diamonds fly from "flyDiam" into the bar, the bar shows the new balance with its
    // effect, then back to the main scene (at once without diamonds).
    void flyDiamonds();
    // "Effect_congratulation" in the graph "effect".
    void showFinishedEffect();

    // An inactive scene object under which the effect copy stands, out of the cameras' sight (the
    // copy is drawn only into the graph). Destroyed with the window.
    engine::ObjectHandle<engine::GameObject> effectHolder_;
};

} // namespace Tankorb
