// UiGraphEffect: a copy shown in a graph stays out of the scene's cameras yet its particles run,
// a second copy replaces the first, and disposal takes the holder and the copies out of the scene.
#include "game/ui/UiGraphEffect.h"

#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderList.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "support/UiFixture.h"
#include "uikit/UiGraph.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Tankorb {
namespace {

class UiGraphEffectTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::ParticleEffect::registerBehaviour();
        writeFile("fx/Spark.json", R"({"name": "Spark", "children": [{"name": "burst", "behaviours": [
            {"type": "ParticleEffect", "count": 10, "duration": 1.0, "loop": true, "lifetime": [0.5, 0.5],
             "speed": [1, 1], "size": [0.1, 0.1]}]}]})");
        auto loaded = engine().resources().loadTemplate("fx/Spark");
        ASSERT_TRUE(loaded);
        spark = loaded;
        graph = std::make_shared<uikit::UiGraph>();
        graph->setSize(200.0f, 200.0f);
        root().addChild(graph);
    }
    // Engine frame and UI frame together, as the frame driver runs them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runFrames(1);
            uiFrames(1);
        }
    }
    [[nodiscard]] size_t liveParticles() const {
        size_t n = 0;
        if (engine::GameObject* held = graph->heldObject())
            for (const auto* p : held->getBehavioursInChildren<engine::ParticleEffect>(true))
                n += p->particles().size();
        return n;
    }

    std::shared_ptr<const engine::Template> spark;
    std::shared_ptr<uikit::UiGraph> graph;
};

TEST_F(UiGraphEffectTest, TheCopyRunsItsParticlesInTheGraphButTheSceneCamerasDoNotSeeIt) {
    UiGraphEffect effects("Test_effect");
    engine::GameObject* copy = effects.Show(*graph, *spark);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(graph->heldObject(), copy);
    EXPECT_FALSE(copy->activeInHierarchy());
    frames(30); // half a second: a looping cycle emits 10 a second
    EXPECT_GE(liveParticles(), 3u);
    engine::RenderList list;
    list.collect(scene(), engine::Camera{});
    EXPECT_TRUE(list.opaque().empty());
    EXPECT_TRUE(list.transparent().empty());
}

TEST_F(UiGraphEffectTest, ASecondCopyReplacesTheFirstAndDisposalClearsTheScene) {
    auto* effects = new UiGraphEffect("Test_effect");
    engine::GameObject* first = effects->Show(*graph, *spark);
    frames(2);
    engine::GameObject* second = effects->Show(*graph, *spark);
    EXPECT_NE(first, second);
    frames(2);
    EXPECT_EQ(effects->RunningCount(), 1u);
    EXPECT_EQ(graph->heldObject(), second);
    effects->Dispose();
    frames(1);
    EXPECT_EQ(scene().findByName("Test_effect", true), nullptr);
    EXPECT_EQ(scene().findByName("Spark", true), nullptr);
    EXPECT_EQ(effects->Show(*graph, *spark), nullptr) << "nothing after disposal";
    delete effects;
}

} // namespace
} // namespace Tankorb
