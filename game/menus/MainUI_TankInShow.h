// The tank stand in the middle of the main screen (child "show"): the tank in use as a 3D model
// in the graph "show", tilted and turning slowly; the new-tank sparkles in "effect" and the
// wrench hint (transition "shakeBanshou", looping while on) the first time a higher tank is
// shown; the lab's robot in "robot" while the robot lab is in use or lent. "btnSee" stops the
// wrench hint and opens the tanks window.
//
// The models live under an inactive holder object, out of the scene cameras' sight; the graphs
// draw them into their textures, and this component turns the tank and steps the effects every
// UI frame (the engine runs no behaviour of an inactive object).
#pragma once

#include "engine/scene/ObjectHandle.h"
#include "game/ui/BaseComponent.h"
#include "uikit/UiTimers.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Template;
} // namespace engine

namespace Tankorb {

class TurnAround;
class UiGraphEffect;

class MainUI_TankInShow : public BaseComponent {
public:
    // Stored (through GameData): the wrench hint is on.
    static constexpr std::string_view KEY_SHAKE_BANSHOU = "shakeBanshou";
    // The stand's tilt about x (degrees) and its turning speed (degrees per second).
    static constexpr float TILT_X = -10.0f;
    static constexpr float TURN_SPEED = 30.0f;
    // Where the models stand in front of their graphs' texture cameras (scene units; about 0.54
    // units of height per unit of distance are in view), and their scales.
    static constexpr glm::vec3 TANK_PLACEMENT{0.0f, -0.68f, 5.9f};
    static constexpr glm::vec3 EFFECT_PLACEMENT{0.0f, 0.0f, 3.7f};
    static constexpr glm::vec3 ROBOT_PLACEMENT{0.0f, 0.0f, 2.8f};

    explicit MainUI_TankInShow(uikit::UiObject* obj);
    ~MainUI_TankInShow() override;

    // Shows PlayerData::usingTankId (nothing for a tank without a configuration row); a tank
    // above the highest one shown so far plays the new-tank effect and switches the wrench on.
    void ShowTank();
    // The robot while the robot lab is the lab in use or the lab lent by a video.
    void ShowRobot();
    // Switches the wrench hint on or off and stores it.
    void SetShakeBanshou(bool on);
    void Dispose() override;

    // The highest tank shown on the stand during this run; it starts from the highest unlocked
    // tank when the first stand is built, so that coming back from the battle that unlocked a
    // tank still shows it as new. Reset between tests.
    static inline int unlockTankId = 0;
    // The tank on the stand now, 0 for none.
    int shownTankId = 0;
    bool isShakeBanshou = false;

    [[nodiscard]] engine::GameObject* tankModel() const;

private:
    void putOnStand(int tankId, const engine::Template& model);
    void onClickSee();
    void playBanshou();
    void turn();
    void showEffect(std::string_view graphName, std::string_view effectName, glm::vec3 placement);

    UiGraphEffect* effects_ = nullptr;
    engine::ObjectHandle<engine::GameObject> holder_;
    engine::ObjectHandle<engine::GameObject> stand_;
    engine::ObjectHandle<TurnAround> turning_;
    uikit::TimerId turnTimer_ = 0;
    // Expires with the component: an effect that loads later checks it.
    std::shared_ptr<MainUI_TankInShow*> alive_;
};

} // namespace Tankorb
