/*
 * Turns contact with the ground into the removal of a goal. Collisions and trigger entries both
 * look for the goal marker on the touching object first, then fall back to its rigid body's
 * object, and pass the result to one shared step.
 */
#include "game/battle/BattleGround.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleGoal.h"

namespace Tankorb {

void BattleGround::onCollisionEnter(const engine::Collision& collision) {
    // The goal marker sits on the collider's object, or on the body the collider belongs to.
    engine::GameObject* body = collision.rigidbody != nullptr ? &collision.rigidbody->gameObject() : nullptr;
    if (collision.gameObject != nullptr && collision.gameObject->getBehaviour<BattleGoal>() != nullptr)
        touched(collision.gameObject);
    else
        touched(body);
}

void BattleGround::onTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* rb = other.attachedRigidbody();
    if (other.gameObject().getBehaviour<BattleGoal>() != nullptr)
        touched(&other.gameObject());
    else
        touched(rb != nullptr ? &rb->gameObject() : nullptr);
}

void BattleGround::touched(engine::GameObject* other) {
    if (other == nullptr)
        return;
    // Objects without the marker are ignored. Repeated contacts do no harm, since doDisappear
    // returns early once the fade-out exists.
    if (auto* goal = other->getBehaviour<BattleGoal>())
        goal->doDisappear();
}

} // namespace Tankorb
