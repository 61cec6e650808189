// Effects shown inside the HUD's graphs (the victory burst, the skill button's glow, the end of a
// challenge run): loads a battle or general effect through the controller's loaders and shows a
// copy in a UI graph. Such a placement is given as a UI scale: how many UI units one unit of
// the effect spans. The graph's camera is a perspective one (engine/render/GlRenderTargets.h),
// so the scale becomes a distance in front of it, worked out from the graph's height.
//
//   BattleUI_Effect::Show(graph, BattleUI_Effect::Source::Battle, "Effect_Victory", 90.0f, true);
//
// The copy is a scene object of the current scene, parked behind the main camera (so only the
// graph shows it); the graph owns it and destroys it when it shows something else or goes. A
// graph that is disposed before the effect arrives gets nothing.
#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace uikit {
class UiGraph;
}

namespace Tankorb {

class BattleUI_Effect {
public:
    BattleUI_Effect() = delete;

    enum class Source { General, Battle };

    // Where copies stand in the scene: far behind the battle camera, which looks along +Z.
    static constexpr glm::vec3 PARKING{0.0f, -1000.0f, -1000.0f};

    // The distance in front of a graph `graphHeight` UI units high at which one unit of an
    // object spans `uiScale` UI units.
    [[nodiscard]] static float DepthFor(float graphHeight, float uiScale);

    // Loads `name` from `source` and shows a copy of it in `graph` (null: nothing) in place of
    // what the graph showed, at `uiScale` UI units per effect unit. With `fade`, the copy goes
    // after the battle's vanishing time, without shrinking. Nothing without a controller or
    // when the effect does not exist.
    static void Show(uikit::UiGraph* graph, Source source, const std::string& name, float uiScale, bool fade);
};

} // namespace Tankorb
