/*
 * Jitters the main camera vertically with a fading strength. The static entry point finds the
 * camera by tag, reuses or adds the behaviour there and starts one coroutine per call.
 */
#include "game/battle/BattleShakeCamera.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/util/Random.h"

namespace Tankorb {

void BattleShakeCamera::awake() {
    orignalPos = transform().position();
}

void BattleShakeCamera::Shake(float seconds, float magnitude) {
    if (!engine::Engine::exists())
        return;
    engine::GameObject* camera = engine::Engine::get().scene().findWithTag("MainCamera");
    if (!camera)
        return;
    BattleShakeCamera* shake = camera->getBehaviour<BattleShakeCamera>();
    if (!shake)
        shake = &camera->addBehaviour<BattleShakeCamera>();
    shake->startTask(shake->shakeRoutine(seconds, magnitude));
}

engine::Task BattleShakeCamera::shakeRoutine(float seconds, float magnitude) {
    engine::Engine& eng = engine::Engine::get();
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        const float r = eng.random().range(-1.0f, 1.0f);
        // Offsets are taken from the recorded rest position, so they never add up. With seconds
        // 0.5, magnitude 0.2 and elapsed 0.25 the fade is 0.5 and the offset stays within 0.1.
        transform().setPosition(orignalPos +
                                glm::vec3(0.0f, r * (1.0f - elapsed / seconds) * magnitude, 0.0f));
        co_await engine::endOfFrame();
        elapsed += static_cast<float>(eng.time().deltaTime());
    }
    transform().setPosition(orignalPos);
}

} // namespace Tankorb
