// The robot skill shell (kind 11): it stays where it was fired, finds the floor under the top of
// the screen (the centre, "skill") and under the aimed point (the target, "skillEffect"), brings
// the robots from the target onto the centre, sucks the whole chapter into a whirl around the
// centre and wins the chapter about five seconds later.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>

namespace engine {
class Template;
}

namespace Tankorb {

class BattleAmmo;

class BattleAmmoSkillRobot : public engine::Behaviour {
public:
    engine::BehaviourRef<BattleAmmo> ammo;
    // The centre of the whirl and the robots' carrier, scene objects made by Shoot; handles,
    // since the routine destroys them and a new chapter may take them away earlier.
    engine::ObjectHandle<engine::GameObject> skill;
    engine::ObjectHandle<engine::GameObject> skillEffect;
    // Where the four robots stand around the carrier (left, back, right, forward).
    std::array<glm::vec3, 4> poses{glm::vec3(-1.5f, 0, 0), glm::vec3(0, 0, -1.5f), glm::vec3(1.5f, 0, 0),
                                   glm::vec3(0, 0, 1.5f)};

    void Shoot(BattleAmmo& ammo);

    void onDestroy() override;

private:
    // Gathers every goal and obstacle of the chapter into the whirl around "skill".
    void gather();
    engine::Task moveEffectToCentre();
    engine::Task gatherAfterDelay();
    engine::Task robotRoutine(std::shared_ptr<const engine::Template> robot);
};

} // namespace Tankorb
