#include "game/battle/BattleGoal.h"

#include "engine/core/StaticState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleDisappear.h"

#include <algorithm>

namespace Tankorb {
namespace {

// Every goal that has awoken and not been destroyed yet; a handful to a few hundred.
std::vector<BattleGoal*> registry;
const engine::StaticState::Registrar resetRegistry{[] { registry.clear(); }};

bool counts(const BattleGoal& goal) {
    return !goal.isDestroyed() && goal.gameObject().activeInHierarchy();
}

void leave(BattleGoal* goal) {
    if (auto it = std::find(registry.begin(), registry.end(), goal); it != registry.end())
        registry.erase(it);
}

} // namespace

BattleGoal::~BattleGoal() {
    // onDestroy has already left, unless the goal never awoke; this only makes sure that no
    // pointer to freed memory stays behind.
    leave(this);
}

std::vector<BattleGoal*> BattleGoal::liveGoals() {
    std::vector<BattleGoal*> out;
    out.reserve(registry.size());
    for (BattleGoal* goal : registry)
        if (counts(*goal))
            out.push_back(goal);
    return out;
}

bool BattleGoal::anyLive() {
    return std::any_of(registry.begin(), registry.end(), [](const BattleGoal* g) { return counts(*g); });
}

void BattleGoal::awake() {
    registry.push_back(this);
}

void BattleGoal::onDestroy() {
    leave(this);
}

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
