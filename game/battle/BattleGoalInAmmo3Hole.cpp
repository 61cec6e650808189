#include "game/battle/BattleGoalInAmmo3Hole.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Tankorb {

BattleGoalInAmmo3Hole& BattleGoalInAmmo3Hole::GoHole(engine::GameObject& hole) {
    hole_ = hole.handle();
    gameObject().setParent(&hole, true);
    if (auto* rb = gameObject().getBehaviour<engine::Rigidbody>()) {
        rb->setUseGravity(false);
        rb->setVelocity(glm::vec3(0.0f));
        // Without a body of its own the goal rides rigidly with the shell.
        scene().destroy(*rb);
    }
    return *this;
}

} // namespace Tankorb
