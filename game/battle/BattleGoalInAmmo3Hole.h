// A goal carried by a kind-3 shell: it rides under the shell, without a rigid body of its own,
// until the shell comes to rest and releases it (BattleGoal::RestoreOutHole). The behaviour stays
// on the goal afterwards, which keeps it from being picked up twice.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleGoalInAmmo3Hole : public engine::Behaviour {
public:
    // Moves the goal under `hole` (the carrying shell) keeping its world placement and removes its
    // rigid body. Does not own `hole`; the goal reads it through a handle.
    BattleGoalInAmmo3Hole& GoHole(engine::GameObject& hole);
    // The carrying shell, or null once it is gone.
    [[nodiscard]] engine::GameObject* hole() const { return hole_.get(); }

private:
    engine::ObjectHandle<engine::GameObject> hole_;
};

} // namespace Tankorb
