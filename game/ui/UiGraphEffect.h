// Shows copies of effect templates (particle effects) inside UI graphs, the way reward windows
// and the currency bar show theirs. A copy lives under an inactive holder object, so the scene's
// cameras never draw it, while the graph draws it into its texture; since the engine runs no
// behaviour of an inactive object, this component starts the copy's particle effects itself and
// steps them every UI frame. Disposing it destroys the holder and every copy.
//
//   effects = AddComp(new UiGraphEffect("CongratulationWin_effect"));
//   effects->Show(*graph, *effectTemplate);   // replaces what the graph showed
#pragma once

#include "engine/scene/ObjectHandle.h"
#include "game/ui/BaseComponent.h"
#include "uikit/UiTimers.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ParticleEffect;
class Template;
} // namespace engine

namespace uikit {
class UiGraph;
}

namespace Tankorb {

class UiGraphEffect : public BaseComponent {
public:
    // Where an effect stands in front of a graph's texture camera: about one scene unit then
    // fills the graph's height (engine/render/GlRenderTargets.h).
    static constexpr glm::vec3 PLACEMENT{0.0f, 0.0f, 3.7f};

    // `holderName` names the holder object in the scene (one per owner, made on first use).
    explicit UiGraphEffect(std::string holderName);
    ~UiGraphEffect() override;

    // Shows a copy of `effect` in `graph`, which owns it from now on (the copy shown before is
    // destroyed), and starts its particles. Returns the copy; null without an engine.
    engine::GameObject* Show(uikit::UiGraph& graph, const engine::Template& effect,
                             glm::vec3 placement = PLACEMENT, glm::vec3 scale = glm::vec3(1.0f));
    // The copies shown and not destroyed yet.
    [[nodiscard]] size_t RunningCount() const;

    void Dispose() override;

private:
    struct Running {
        engine::ObjectHandle<engine::GameObject> copy;
        std::vector<engine::ObjectHandle<engine::ParticleEffect>> particles;
    };
    void step();

    std::string holderName_;
    engine::ObjectHandle<engine::GameObject> holder_;
    std::vector<Running> running_;
    uikit::TimerId stepTimer_ = 0;
};

} // namespace Tankorb
