// Runs the UI toolkit every frame from the controller's object (kept across scene loads): in the
// frame hooks it gives the root the renderer's screen size, this frame's pointer events and the
// frame's real time (timers, then tweens); at the end of the frame it deletes the components and
// windows disposed during the frame, builds the root's draw list and hands it to the renderer, so
// that everything the frame changed is drawn in it.
#pragma once

#include "engine/scene/Behaviour.h"

namespace Tankorb {

class UIFrameDriver : public engine::Behaviour {
public:
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;
};

} // namespace Tankorb
