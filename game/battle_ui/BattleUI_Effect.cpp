/*
 * Loads an effect, puts a copy of it in the scene and hands that copy to a UI graph at the
 * distance that gives the wanted size. Loading ends in a callback, so Show keeps a weak reference
 * to the graph and checks everything again on arrival. DepthFor turns the UI scale into that
 * distance.
 */
#include "game/battle_ui/BattleUI_Effect.h"

#include "engine/render/GlRenderTargets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleDisappear.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiGraph.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>

namespace Tankorb {

float BattleUI_Effect::DepthFor(float graphHeight, float uiScale) {
    // At distance d the graph's height covers 2 d tan(fov / 2) units of the scene.
    const float halfFov = glm::radians(engine::GlRenderTargets::kFieldOfView) * 0.5f;
    // Written as negated comparisons so that NaN is caught along with zero and negative values,
    // before the division below.
    if (!(uiScale > 0.0f) || !(graphHeight > 0.0f))
        return 1.0f;
    // A graph 600 high at scale 60 has to cover 10 units, so the distance is 10 / (2 tan(fov /
    // 2)). Doubling the scale halves it.
    return graphHeight / (2.0f * std::tan(halfFov) * uiScale);
}

void BattleUI_Effect::Show(uikit::UiGraph* graph, Source source, const std::string& name, float uiScale,
                           bool fade) {
    GameCtrl* ctrl = GameCtrl::inst();
    if (!graph || graph->isDisposed() || !ctrl)
        return;
    std::weak_ptr<uikit::UiObject> target = graph->shared_from_this();
    auto show = [target, uiScale, fade](TemplatePtr effect) {
        const auto object = target.lock();
        auto* g = object ? object->as<uikit::UiGraph>() : nullptr;
        if (!g || g->isDisposed() || !effect || !engine::Engine::exists())
            return;
        engine::GameObject& copy = engine::Engine::get().scene().instantiate(*effect);
        copy.transform().setPosition(PARKING);
        if (fade)
            copy.addBehaviour<BattleDisappear>().SetChangeScale(false);
        g->setHeldObject(&copy, true); // destroys what the graph showed before
        // The height is read on arrival, so the distance fits the graph's size at that moment; the
        // object's own scale stays 1.
        g->setHeldPlacement(glm::vec3(0.0f, 0.0f, DepthFor(g->height(), uiScale)), glm::vec3(1.0f));
    };
    if (source == Source::Battle)
        ctrl->GetBattleEffectPrefab(name, show);
    else
        ctrl->GetEffectPrefab(name, show);
}

} // namespace Tankorb
