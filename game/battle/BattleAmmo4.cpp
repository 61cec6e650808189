/*
 * Each part launches itself, while the spin sits on the parent they share. A contact reaches the
 * spin and the joint through that parent, so either part can split the pair before its strike goes
 * to the shared BattleAmmo reaction.
 */
#include "game/battle/BattleAmmo4.h"

#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/TurnRound.h"

namespace Tankorb {

void BattleAmmo4::Shoot(BattleAmmo& base) {
    ammo = engine::BehaviourRef<BattleAmmo>(&base);
    // The identity rotation must come before the velocity is set: forward() then matches the
    // root's forward axis, so both parts fly parallel.
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (!ctrl)
        return;
    BattleAmmo::BodyOf(gameObject()).setVelocity(transform().forward() * ctrl->shootVelocity);
    // Both parts run this; the root spins once, about its forward axis (the line of flight).
    if (engine::GameObject* root = gameObject().parent(); root && !root->getBehaviour<TurnRound>())
        root->addBehaviour<TurnRound>().angleSpeedZ = ctrl->ammo4TurnSpeed;
}

void BattleAmmo4::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject)
        return;
    engine::GameObject& other = *collision.gameObject;
    if (other.compareTag("kwib_kqq"))
        return; // the base behaviour removes the temporary pieces; the pair flies on joined
    if (engine::GameObject* root = gameObject().parent()) {
        if (!other.compareTag("kwib_ground"))
            if (auto* spin = root->getBehaviour<TurnRound>())
                spin->setEnabled(false);
        // The joint is looked up on child "1" whichever part made the contact; once it is gone,
        // later contacts find nothing to destroy.
        if (engine::GameObject* first = root->findChild("1"))
            if (auto* joint = first->getBehaviour<engine::FixedJoint>())
                scene().destroy(*joint);
    }
    if (BattleAmmo* base = ammo.get())
        base->dealShootGoal(other);
}

} // namespace Tankorb
