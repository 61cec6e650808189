#include "game/util/FpsTool.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/events/EventManager.h"

namespace Tankorb {

FpsTool& FpsTool::Start() {
    Stop();
    engine::Scene& scene = engine::Engine::get().scene();
    engine::GameObject& object = scene.createObject("FpsTool");
    scene.dontDestroyOnLoad(object);
    return object.addBehaviour<FpsTool>();
}

void FpsTool::Stop() {
    engine::Scene& scene = engine::Engine::get().scene();
    for (FpsTool* tool : scene.findBehaviours<FpsTool>(true))
        scene.destroy(tool->gameObject());
}

void FpsTool::update() {
    ++fpsFrame;
    // Real time: the count means frames per second of the wall clock, also in a paused battle.
    elapsed_ += engine::Engine::get().time().unscaledDeltaTime();
    if (elapsed_ + 1e-9 < 1.0) // sixty frames of 1/60 s make a second despite rounding
        return;
    elapsed_ -= 1.0;
    if (elapsed_ >= 1.0)
        elapsed_ = 0.0; // a long stall reports once, not once per missed second
    int count = fpsFrame;
    fpsFrame = 0;
    EventManager::GetInstance().DispatchEvent(EVENT_NAME, count);
}

} // namespace Tankorb
