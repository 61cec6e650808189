// The effects shown in the HUD's graphs take the size their placement asks for: one unit of the
// effect spans the given number of UI units, whatever the graph's height.
#include "game/battle_ui/BattleUI_Effect.h"

#include "engine/render/GlRenderTargets.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

TEST(BattleUIEffectTest, OneUnitOfTheEffectSpansTheUiScaleInTheGraph) {
    struct Case {
        float height, uiScale;
    };
    for (const Case& c :
         {Case{600.0f, 90.0f}, Case{300.0f, 80.0f}, Case{300.0f, 90.0f}, Case{300.0f, 60.0f}}) {
        SCOPED_TRACE(c.height);
        const float depth = BattleUI_Effect::DepthFor(c.height, c.uiScale);
        // The graph's texture has a pixel per UI unit at the design size.
        const glm::ivec2 pixels(static_cast<int>(c.height), static_cast<int>(c.height));
        const engine::Camera camera = engine::GlRenderTargets::cameraFor(pixels);
        const glm::vec3 top = camera.worldToScreenPoint({0.0f, 0.5f, depth});
        const glm::vec3 bottom = camera.worldToScreenPoint({0.0f, -0.5f, depth});
        EXPECT_NEAR(top.y - bottom.y, c.uiScale, 0.01f * c.uiScale);
        EXPECT_NEAR((top.y + bottom.y) * 0.5f, c.height * 0.5f, 0.5f); // centred
    }
}

TEST(BattleUIEffectTest, ANonsensicalPlacementStillStandsInFrontOfTheCamera) {
    EXPECT_GT(BattleUI_Effect::DepthFor(0.0f, 90.0f), 0.0f);
    EXPECT_GT(BattleUI_Effect::DepthFor(300.0f, 0.0f), 0.0f);
}

} // namespace
} // namespace Tankorb
