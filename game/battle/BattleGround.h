// The ground of a battle scene: a goal whose body touches it (collision start or trigger entry)
// is removed. The controller adds it to every "kwib_ground" object of the scene at set-up; a
// ground piece inside a chapter template carries it itself ({"type": "BattleGround"}).
#pragma once

#include "engine/scene/Behaviour.h"

namespace Tankorb {

class BattleGround : public engine::Behaviour {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    static void touched(engine::GameObject* other);
};

} // namespace Tankorb
