/*
 * Watches one chapter and settles it once, as a victory or a defeat. On waking it becomes the
 * chapter inst() returns and gives tagged goals a BattleGoal; each physics step then looks for
 * victory and, outside a skill, for defeat. Both checks stop once haveCheckSuccOrFail is set,
 * which the robot skill also does to declare the victory itself.
 */
#include "game/battle/BattleChapter.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoal.h"
#include "game/battle/BattleGoalInAmmo5Clear.h"
#include "game/battle/BattleGoalInSkillHole.h"

namespace Tankorb {
namespace {

BattleChapter* liveChapter = nullptr;
engine::StaticState::Registrar resetChapter{[] { liveChapter = nullptr; }};

// Children before their parent, so the goals of a nested piece are marked before the piece.
void markGoals(engine::GameObject& node) {
    for (engine::GameObject* child : node.children())
        markGoals(*child);
    if (node.tag().starts_with("kwib_goal") && node.getBehaviour<BattleGoal>() == nullptr)
        node.addBehaviour<BattleGoal>();
}

} // namespace

BattleChapter* BattleChapter::inst() {
    return liveChapter;
}

void BattleChapter::awake() {
    liveChapter = this;
    haveCheckSuccOrFail = false;
    markGoals(gameObject());
}

void BattleChapter::onDestroy() {
    // A newer chapter may have woken before this one is destroyed; the comparison keeps its
    // pointer from being cleared.
    if (liveChapter == this)
        liveChapter = nullptr;
}

void BattleChapter::fixedUpdate() {
    // Victory is checked first, so a last shell that removes the last goal cannot be judged a
    // defeat.
    checkSucc();
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (ctrl == nullptr || !ctrl->isUseSkill())
        checkFail();
}

void BattleChapter::SetGoalUseGravity() {
    // Later calls do nothing, so goals added after the first call get no gravity from here.
    if (isSetUseGravity)
        return;
    isSetUseGravity = true;
    for (BattleGoal* goal : gameObject().getBehavioursInChildren<BattleGoal>()) {
        if (auto* rb = goal->gameObject().getBehaviour<engine::Rigidbody>())
            rb->setUseGravity(true);
        else
            engine::log("没刚体：" + goal->gameObject().name());
    }
}

void BattleChapter::checkSucc() {
    if (haveCheckSuccOrFail || BattleGoal::anyLive())
        return;
    haveCheckSuccOrFail = true;
    if (BattleCtrl* ctrl = BattleCtrl::inst())
        ctrl->doChapterSucc();
}

void BattleChapter::checkFail() {
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (haveCheckSuccOrFail || ctrl == nullptr || ctrl->ammoCount() > 0)
        return;
    const std::vector<BattleGoal*> goals = BattleGoal::liveGoals();
    if (goals.empty())
        return; // the victory check acts
    // One goal still moving postpones the verdict to a later step.
    for (const BattleGoal* goal : goals)
        if (!BattleCtrl::isLittleVelocity(goal->gameObject()))
            return;
    // Goals already being removed do not count as standing: of three live goals with two
    // vanishing, one stands and the defeat can go on; with all three vanishing, none stands and
    // the check ends.
    int standing = 0;
    for (const BattleGoal* goal : goals) {
        const engine::GameObject& o = goal->gameObject();
        if (o.getBehaviour<BattleDisappear>() == nullptr &&
            o.getBehaviour<BattleGoalInSkillHole>() == nullptr &&
            o.getBehaviour<BattleGoalInAmmo5Clear>() == nullptr)
            ++standing;
    }
    if (standing == 0)
        return; // everything left is on its way out: victory follows
    // A shell still moving could yet strike a standing goal, so the defeat waits until every shell
    // is slow too.
    for (const BattleAmmo* shell : scene().findBehaviours<BattleAmmo>())
        if (!BattleCtrl::isLittleVelocity(shell->gameObject()))
            return;
    haveCheckSuccOrFail = true;
    ctrl->set_canShoot(false);
    ctrl->onChapterFail();
}

} // namespace Tankorb
