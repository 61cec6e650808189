// The aim marker (MiaoZhun: aiming) and the shot trigger. A touch of the shooting area fires at
// once through BattleCtrl::Shoot, with the touch's screen point (pixels, origin bottom left, as
// the UI toolkit reports it). With the robot skill armed, touches are ignored until the robot has
// arrived ("LAB_ROBOT_PREPARED"); the next touch then puts the marker there, plays its transition
// "onShoot" and fires when it ends.
#pragma once

#include "game/ui/BaseComponent.h"

#include <glm/vec2.hpp>
#include <memory>

namespace uikit {
struct UiPointerEvent;
}

namespace Tankorb {

class BattleUI_MiaoZhun : public BaseComponent {
public:
    // Hidden at first.
    explicit BattleUI_MiaoZhun(uikit::UiObject* obj);

    // A touch of the shooting area: `screen` in pixels from the bottom left, `global` the same
    // point in UI coordinates (where the marker goes).
    void onTouch(glm::vec2 screen, glm::vec2 global);
    void onTouch(const uikit::UiPointerEvent& event);

    void Dispose() override;

    bool robotPrepared = false;

private:
    void onRobotPrepared();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Tankorb
