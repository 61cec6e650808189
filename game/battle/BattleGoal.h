// Marks a goal of the chapter: a piece that must be brought down to clear it. The chapter
// watcher adds one to every node tagged "kwib_goal..."; victory comes when none is left.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleGoal : public engine::Behaviour {
public:
    // Before a kind-3 shell carries the goal: remembers its parent and its rigid body's mass
    // (-1 without one).
    void SaveBeforeGoHole();
    // Back under the remembered parent keeping the world placement, with a rigid body of the
    // remembered mass again when it had one.
    void RestoreOutHole();
    // Starts the goal's fade-out (once) and drops this marker, so the goal stops counting.
    void doDisappear();

    [[nodiscard]] engine::GameObject* myParent() const;
    [[nodiscard]] float mass() const { return mass_; }

private:
    engine::ObjectHandle<engine::GameObject> myParent_;
    float mass_ = 0.0f;
};

} // namespace Tankorb
