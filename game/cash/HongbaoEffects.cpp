/*
 * Requests effect templates from GameCtrl and shows what arrives in a graph through UiGraphEffect.
 * Load notes each request in asked_ before loading starts, so shownIn tells what was asked for,
 * even when nothing came to be shown. The completion can run after Dispose, so it reaches this
 * object only through a weak pointer to alive_.
 */
#include "game/cash/HongbaoEffects.h"

#include "engine/runtime/Engine.h"
#include "game/core/GameCtrl.h"
#include "game/ui/UiGraphEffect.h"
#include "uikit/UiGraph.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {

HongbaoEffects::HongbaoEffects(std::string holderName)
    : effects_(AddComp(new UiGraphEffect(std::move(holderName)))),
      alive_(std::make_shared<HongbaoEffects*>(this)) {}

void HongbaoEffects::Load(uikit::UiObject* graph, const std::string& effectName,
                          std::function<void()> onLoaded) {
    if (hasDispose)
        return;
    bool known = false;
    // One entry per graph pointer: asking for "A" and then "B" in the same graph leaves "B".
    for (auto& [g, name] : asked_)
        if (g == graph) {
            name = effectName;
            known = true;
        }
    if (!known)
        asked_.emplace_back(graph, effectName);
    GameCtrl* ctrl = GameCtrl::inst();
    if (!ctrl) {
        if (onLoaded)
            onLoaded();
        return;
    }
    std::weak_ptr<HongbaoEffects*> alive = alive_;
    auto* target = dynamic_cast<uikit::UiGraph*>(graph);
    ctrl->GetEffectPrefab(effectName, [alive, target, done = std::move(onLoaded)](TemplatePtr effect) {
        // Once Dispose has reset alive_ the lock fails, so neither effects_ nor the raw target is
        // touched and done does not run.
        const auto self = alive.lock();
        if (!self)
            return;
        HongbaoEffects& me = **self;
        if (effect && target && me.effects_ && engine::Engine::exists())
            me.effects_->Show(*target, *effect);
        if (done)
            done();
    });
}

std::string HongbaoEffects::shownIn(const uikit::UiObject* graph) const {
    for (const auto& [g, name] : asked_)
        if (g == graph)
            return name;
    return {};
}

void HongbaoEffects::Dispose() {
    if (hasDispose)
        return;
    alive_.reset();
    BaseComponent::Dispose();
}

} // namespace Tankorb
