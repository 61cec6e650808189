// A battle for the shell and skill tests (BattleFixture underneath): launches shells of any kind
// from a chosen point without the tank, the way the controller launches them, and finds the
// pieces they act on.
//
//   addChapter(901, 4, 1, chapterTemplate({goalNode("w", "kwib_goal_wood", {0.1f, 0.1f, 0.1f}, {0, 0.3f,
//   0})})); startBattle(); loadChapter(901); engine::GameObject& shell = launch(2, rackPoint({0, 0.3f,
//   -0.5f}), rackPoint({0, 0.3f, 0})); stepPhysics(20);
#pragma once

#include <string>
#include <vector>

#include "support/BattleFixture.h"

#include <string_view>

namespace Tankorb {
class BattleAmmo;
}

namespace testsupport {

class ShellFixture : public BattleFixture {
protected:
    // The shell template of `kind` under the shell parent, at world `from`, facing `toward`,
    // with a BattleAmmo launched with that kind and `mass` (the controller's mass for tank 1).
    // Kind 4 is made as the controller makes it: part "1" joined to part "2", each launched.
    // A `speed` > 0 replaces the launch speed along the facing.
    engine::GameObject& launch(int kind, glm::vec3 from, glm::vec3 toward, float speed = 0.0f,
                               float mass = 7.6f);
    // The BattleAmmo of a launched shell (of its part "1" for kind 4).
    [[nodiscard]] static Tankorb::BattleAmmo& ammoOf(engine::GameObject& shell);
    // The world point of a point in the rack's frame (the chapter's frame: y = 0 is the ground top).
    [[nodiscard]] glm::vec3 rackPoint(glm::vec3 local);
    // The live object of that name anywhere in the scene (inactive ones included), or null.
    [[nodiscard]] engine::GameObject* named(std::string_view name) const;
    // Live objects of that name.
    [[nodiscard]] int countNamed(std::string_view name) const;
    // Names of the objects at and below `obj` whose mesh is drawn.
    [[nodiscard]] static std::vector<std::string> shownMeshes(const engine::GameObject& obj);
    // The speed of the object's rigid body (0 without one).
    [[nodiscard]] static float speedOf(const engine::GameObject& obj);
};

} // namespace testsupport
