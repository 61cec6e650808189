// Marks a goal of the chapter: a piece that must be brought down to clear it. The chapter
// watcher adds one to every node tagged "kwib_goal..."; victory comes when none is left.
//
// The goals keep a registry of themselves, so that the chapter's checks (every physics step)
// need not walk the scene: a goal joins when it awakes and leaves when it is destroyed, wherever
// its object is parented at the time (under the rack, a kind-3 shell, the hole or the robot's
// "skill").
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

#include <vector>

namespace Tankorb {

class BattleGoal : public engine::Behaviour {
public:
    BattleGoal() = default;
    ~BattleGoal() override;

    // The live goals: those in the registry that are not destroyed or waiting for destruction
    // and whose object is active in the hierarchy, in the order they awoke.
    [[nodiscard]] static std::vector<BattleGoal*> liveGoals();
    // Whether liveGoals() would hold any.
    [[nodiscard]] static bool anyLive();

    void awake() override;
    void onDestroy() override;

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
