/*
 * Turns a touch into a shot, either at once or, with the robot skill armed, after the marker's
 * transition. robotPrepared carries the robot's arrival from the event to the next touch, which
 * uses it up. The delayed shot can end after the marker is disposed, so it checks alive_ first.
 */
#include "game/battle_ui/BattleUI_MiaoZhun.h"

#include "game/battle/BattleCtrl.h"
#include "game/events/GameEvents.h"
#include "uikit/UiComponent.h"
#include "uikit/UiTransition.h"

namespace Tankorb {

BattleUI_MiaoZhun::BattleUI_MiaoZhun(uikit::UiObject* obj) : BaseComponent(obj) {
    SetVisible(false);
    AddEventListener(GameEvents::LAB_ROBOT_PREPARED,
                     EventListener::Of<&BattleUI_MiaoZhun::onRobotPrepared>(this));
}

void BattleUI_MiaoZhun::onRobotPrepared() {
    robotPrepared = true;
}

void BattleUI_MiaoZhun::onTouch(const uikit::UiPointerEvent& event) {
    onTouch(event.screen, event.position);
}

void BattleUI_MiaoZhun::onTouch(glm::vec2 screen, glm::vec2 global) {
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (!ctrl || hasDispose)
        return;
    if (!(ctrl->isUseSkill() && ctrl->isUsingRobot())) {
        SetVisible(false);
        ctrl->Shoot(screen);
        return;
    }
    if (!robotPrepared)
        return; // the robot is still on its way
    // Used up before the transition starts, so further touches during it are ignored while the
    // robot skill stays armed.
    robotPrepared = false;
    if (obj) {
        // Positions are relative to the parent, so the global point is converted first; without a
        // parent the two are the same.
        const uikit::UiObject* parent = obj->parent();
        obj->setPosition(parent ? parent->globalToLocal(global) : global);
    }
    SetVisible(true);
    uikit::UiTransition* onShoot = comp ? comp->getTransition("onShoot") : nullptr;
    // Keeps the touched screen point for the delayed shot, but looks the controller up again, as
    // it may have gone by then.
    auto fire = [this, alive = std::weak_ptr<bool>(alive_), screen] {
        if (alive.expired())
            return;
        SetVisible(false);
        if (BattleCtrl* c = BattleCtrl::inst())
            c->Shoot(screen);
    };
    if (onShoot)
        onShoot->play(fire);
    else
        fire();
}

void BattleUI_MiaoZhun::Dispose() {
    alive_.reset();
    BaseComponent::Dispose();
}

} // namespace Tankorb
