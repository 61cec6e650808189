/*
 * Clones effect templates under one inactive holder and hands each clone to a graph. Show()
 * records the clone and its particle effects as handles, and a single frame timer, started by the
 * first Show(), steps them all. The handles go empty when the graph or the scene destroys a clone,
 * so no record keeps a dead object in use.
 */
#include "game/ui/UiGraphEffect.h"

#include "engine/render/ParticleEffect.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "uikit/UiGraph.h"

#include <algorithm>
#include <utility>

namespace Tankorb {

UiGraphEffect::UiGraphEffect(std::string holderName) : holderName_(std::move(holderName)) {}

UiGraphEffect::~UiGraphEffect() {
    // A virtual call in a destructor stops at this class anyway; the qualified name makes that
    // plain.
    if (!hasDispose)
        UiGraphEffect::Dispose();
}

engine::GameObject* UiGraphEffect::Show(uikit::UiGraph& graph, const engine::Template& effect,
                                        glm::vec3 placement, glm::vec3 scale) {
    if (hasDispose || !engine::Engine::exists())
        return nullptr;
    engine::Scene& scene = engine::Engine::get().scene();
    // Also true when the holder was destroyed from outside, in which case a new one is made.
    if (!holder_) {
        engine::GameObject& holder = scene.createObject(holderName_);
        holder.setActive(false);
        holder_ = holder.handle();
    }
    engine::GameObject& copy = scene.instantiate(effect, holder_.get());
    graph.setHeldObject(&copy, true); // destroys the copy shown before
    graph.setHeldPlacement(placement, scale);

    Running run;
    run.copy = copy.handle();
    // The flag includes inactive objects, and everything under the holder is inactive.
    for (engine::ParticleEffect* p : copy.getBehavioursInChildren<engine::ParticleEffect>(true)) {
        p->start();
        run.particles.emplace_back(p);
    }
    running_.push_back(std::move(run));
    if (stepTimer_ == 0)
        stepTimer_ = doFrame([this] { step(); });
    return &copy;
}

void UiGraphEffect::step() {
    // A replaced clone leaves its record behind; it is dropped here, before the stepping.
    std::erase_if(running_, [](const Running& r) { return !r.copy; });
    for (const Running& r : running_)
        for (const auto& p : r.particles)
            if (engine::ParticleEffect* effect = p.get())
                effect->update();
}

// Counts live handles rather than records, as dead records stay until the next step().
size_t UiGraphEffect::RunningCount() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(),
                                             [](const Running& r) { return static_cast<bool>(r.copy); }));
}

void UiGraphEffect::Dispose() {
    if (hasDispose)
        return;
    running_.clear();
    if (engine::GameObject* holder = holder_.get(); holder && engine::Engine::exists())
        engine::Engine::get().scene().destroy(*holder);
    holder_.reset();
    BaseComponent::Dispose();
}

} // namespace Tankorb
