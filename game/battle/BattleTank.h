// The player's tank in a battle: the controller loads the tank model (children "a" the turret,
// "a/b" the barrel, "a/b/ammo" the muzzle point) and adds this behaviour. The tank has no physics
// of its own: at every shot it turns the turret toward the aim, plays the muzzle flash of its
// model, kicks barrel and body back and lets them glide home; while a skill is armed it shows a
// glow at the muzzle.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
}

namespace Tankorb {

class BattleTank : public engine::Behaviour {
public:
    explicit BattleTank(int tankId);
    ~BattleTank() override;

    // The live tank (set when the behaviour wakes on its object), or null.
    [[nodiscard]] static BattleTank* inst();

    // Recoil offset and the seconds the barrel and body take to glide back.
    glm::vec3 back{0.0f, 0.0f, 0.2f};
    float duration = 0.3f;
    // Recoil time left; resting at <= 0.
    float timeLeft = 0.0f;

    // Finds turret, barrel and muzzle point and records the rest positions.
    void awake() override;
    void update() override;
    void onDestroy() override;

    // Called by the controller right after a shell is launched.
    void Shoot();
    // Shows the glow of the armed skill at the muzzle.
    void showSkillEffect();
    // Destroys every child of the muzzle point (the skill glow).
    void RemoveSkillEffect();
    // The muzzle flash effect of this tank model.
    [[nodiscard]] std::string getFirEffect() const;
    // The flash of a tank id: "Effect_Tank_fire_0" below 10 up to "Effect_Tank_fire_7" from 37.
    [[nodiscard]] static std::string FireEffectOf(int tankId);
    // The mass every shell of this tank gets: (tankId x 10 + 750) / 100.
    [[nodiscard]] float ammoMass() const;

    [[nodiscard]] int tankId() const { return tankId_; }
    // Turret, barrel and muzzle point (null when the model lacks them or they are gone).
    [[nodiscard]] engine::GameObject* head() const { return head_.get(); }
    [[nodiscard]] engine::GameObject* paoTong() const { return paoTong_.get(); }
    [[nodiscard]] engine::GameObject* ammo() const { return ammo_.get(); }
    // Rest local positions of the tank model and of the barrel.
    [[nodiscard]] glm::vec3 posTank() const { return posTank_; }
    [[nodiscard]] glm::vec3 posPaoTong() const { return posPaoTong_; }

private:
    void turnTurret();
    void playMuzzleFlash();
    void placeRecoil(glm::vec3 offset);

    int tankId_;
    engine::ObjectHandle<engine::GameObject> head_;
    engine::ObjectHandle<engine::GameObject> paoTong_;
    engine::ObjectHandle<engine::GameObject> ammo_;
    glm::vec3 posTank_{0.0f};
    glm::vec3 posPaoTong_{0.0f};
    // Grows whenever the skill glow is removed, so that a glow still loading then is dropped.
    int skillEffectToken_ = 0;
};

} // namespace Tankorb
