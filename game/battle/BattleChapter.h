// The chapter watcher on the chapter object: marks its goals, switches their gravity on at the
// first shot and judges the chapter every physics step: victory when no goal is left, defeat
// when no shell is left and every goal and shell is nearly at rest with a goal still standing.
#pragma once

#include "engine/scene/Behaviour.h"

namespace Tankorb {

class BattleChapter : public engine::Behaviour {
public:
    // The live watcher, or null.
    [[nodiscard]] static BattleChapter* inst();

    bool haveCheckSuccOrFail = false;
    bool isSetUseGravity = false;

    void awake() override;
    void onDestroy() override;
    void fixedUpdate() override;

    void SetGoalUseGravity();
    void checkSucc();
    void checkFail();
};

} // namespace Tankorb
