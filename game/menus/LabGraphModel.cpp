/*
 * Loads a model by name and puts a copy into a UI graph, provided the request still counts when
 * the model arrives. Show leaves a token in the graph's data and gives the loader a callback with
 * only weak references to the component, the graph and the token. When the callback runs it checks
 * all three, then lets the child effects_ place the copy where Placement says.
 */
#include "game/menus/LabGraphModel.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"
#include "game/battle_ui/BattleUI_Effect.h"
#include "game/core/GameCtrl.h"
#include "game/ui/UiGraphEffect.h"
#include "uikit/UiGraph.h"

#include <glm/vec3.hpp>
#include <utility>

namespace Tankorb {

LabGraphModel::LabGraphModel(std::string holderName) : alive_(std::make_shared<LabGraphModel*>(this)) {
    effects_ = AddComp(new UiGraphEffect(std::move(holderName)));
}

LabGraphModel::~LabGraphModel() {
    if (!hasDispose)
        LabGraphModel::Dispose();
}

// The offset is divided by the scale to get model units: {0, 50} at scale 200 gives x 0 and y
// 0.25. A scale of zero, below zero or NaN fails the test and puts the copy at the centre, which
// avoids the division.
glm::vec3 LabGraphModel::Placement(float graphHeight, glm::vec2 offset, float uiScale) {
    const float depth = BattleUI_Effect::DepthFor(graphHeight, uiScale);
    if (!(uiScale > 0.0f))
        return {0.0f, 0.0f, depth};
    return {offset.x / uiScale, offset.y / uiScale, depth};
}

void LabGraphModel::Show(uikit::UiGraph* graph, Source source, const std::string& name, glm::vec2 offset,
                         float uiScale) {
    GameCtrl* ctrl = GameCtrl::inst();
    if (!graph || graph->isDisposed() || !ctrl || hasDispose)
        return;
    // The graph remembers which request it waits for: a later Show on it wins over this one.
    const auto request = std::make_shared<int>(0);
    // After Show returns, the graph's data is the token's only owner, so the next Show on this
    // graph replaces it and the older request expires. The data slot of such a graph is therefore
    // taken and must not be used for anything else.
    graph->data() = request;
    std::weak_ptr<LabGraphModel*> alive = alive_;
    std::weak_ptr<uikit::UiObject> target = graph->shared_from_this();
    std::weak_ptr<int> wanted = request;
    auto show = [alive, target, wanted, offset, uiScale](TemplatePtr model) {
        const auto self = alive.lock();
        const auto object = target.lock();
        const auto stillWanted = wanted.lock();
        auto* g = object ? object->as<uikit::UiGraph>() : nullptr;
        if (!self || !g || g->isDisposed() || !stillWanted || !model || !engine::Engine::exists())
            return;
        const auto* current = std::any_cast<std::shared_ptr<int>>(&g->data());
        if (!current || *current != stillWanted)
            return;
        LabGraphModel& me = **self;
        me.effects_->Show(*g, *model, Placement(g->height(), offset, uiScale));
    };
    if (source == Source::Battle)
        ctrl->GetBattleEffectPrefab(name, show);
    else
        ctrl->GetEffectPrefab(name, show);
}

void LabGraphModel::Dispose() {
    if (hasDispose)
        return;
    // Dropped before the base tears down the children, so a load answering from here on finds no
    // component to call.
    alive_.reset();
    BaseComponent::Dispose();
}

} // namespace Tankorb
