/*
 * Hands a swallowed piece over to the hole. GoHole copies the controller's tuning, reparents the
 * piece, strips its physics and starts its fade-out; update then turns it around the hole and
 * draws it inward for as long as the hole exists.
 */
#include "game/battle/BattleGoalInSkillHole.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"

namespace Tankorb {

BattleGoalInSkillHole& BattleGoalInSkillHole::GoHole(engine::GameObject& h) {
    if (BattleCtrl* ctrl = BattleCtrl::inst()) {
        durationDisapear = ctrl->durationInHole;
        turnSpeed = ctrl->turnSpeedInHole;
    }
    hole = h.handle();
    engine::GameObject& self = gameObject();
    self.setParent(&h, true);
    // The piece now moves only with the hole: no body of its own, no collisions.
    if (auto* rb = self.getBehaviour<engine::Rigidbody>()) {
        rb->setUseGravity(false);
        rb->setVelocity(glm::vec3(0.0f));
        scene().destroy(*rb);
    }
    for (engine::Collider* c : self.getBehaviours<engine::Collider>())
        c->setEnabled(false);
    // A piece that is already fading keeps its running timer, and a goal is not counted twice for
    // the lab tasks.
    if (!self.getBehaviour<BattleDisappear>())
        self.addBehaviour<BattleDisappear>().SetDuration(durationDisapear);
    return *this;
}

void BattleGoalInSkillHole::update() {
    engine::GameObject* h = hole.get();
    if (!h)
        return;
    const float dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    engine::Transform& t = transform();
    t.rotateAround(h->transform().position(), h->transform().forward(), turnSpeed * dt);
    // The hole is the parent, so local zero is its centre. At 2 seconds and a 0.02 s frame, the
    // piece loses 4 percent of its remaining offset.
    t.setLocalPosition(glm::mix(t.localPosition(), glm::vec3(0.0f), dt * durationDisapear));
}

} // namespace Tankorb
