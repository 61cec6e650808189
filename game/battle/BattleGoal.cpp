#include "game/battle/BattleGoal.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleDisappear.h"

namespace Tankorb {

void BattleGoal::SaveBeforeGoHole() {
    engine::GameObject* parent = gameObject().parent();
    myParent_ = parent != nullptr ? parent->handle() : engine::ObjectHandle<engine::GameObject>();
    const auto* rb = gameObject().getBehaviour<engine::Rigidbody>();
    mass_ = rb != nullptr ? rb->mass() : -1.0f;
}

void BattleGoal::RestoreOutHole() {
    // A parent that has gone meanwhile leaves the goal at the scene root.
    gameObject().setParent(myParent_.get(), true);
    if (mass_ < 0.0f)
        return;
    auto* rb = gameObject().getBehaviour<engine::Rigidbody>();
    if (rb == nullptr)
        rb = &gameObject().addBehaviour<engine::Rigidbody>();
    rb->setMass(mass_);
}

void BattleGoal::doDisappear() {
    if (gameObject().getBehaviour<BattleDisappear>() != nullptr)
        return;
    gameObject().addBehaviour<BattleDisappear>();
    scene().destroy(*this);
}

engine::GameObject* BattleGoal::myParent() const {
    return myParent_.get();
}

} // namespace Tankorb
