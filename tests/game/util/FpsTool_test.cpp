// The frame-rate meter: one tool however often it is started, a count per second of real time on
// the event bus, and gone after Stop.
#include "game/util/FpsTool.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/events/EventManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tankorb {
namespace {

class FpsToolTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        EventManager::GetInstance().AddEventListener(
            FpsTool::EVENT_NAME, EventListener::Bind(this, "fps", [this](const std::any& n) {
                counts.push_back(std::any_cast<int>(n));
            }));
    }
    [[nodiscard]] size_t tools() { return scene().findBehaviours<FpsTool>(true).size(); }
    std::vector<int> counts;
};

TEST_F(FpsToolTest, StartingTwiceLeavesOneToolOnItsOwnObject) {
    FpsTool::Start();
    FpsTool& second = FpsTool::Start();
    EXPECT_EQ(tools(), 1u);
    runFrames(1);
    EXPECT_EQ(tools(), 1u);
    EXPECT_EQ(second.gameObject().name(), "FpsTool");
    EXPECT_EQ(scene().findByName("FpsTool"), &second.gameObject());
}

TEST_F(FpsToolTest, TheToolSurvivesASceneLoad) {
    writeFile("scenes/Empty.json", R"({"objects": []})");
    FpsTool::Start();
    auto loaded = engine().scenes().loadScene("Empty");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    runFrames(60);
    EXPECT_EQ(tools(), 1u);
    EXPECT_EQ(counts, (std::vector<int>{60}));
}

TEST_F(FpsToolTest, ReportsTheFramesOfEachSecondOfRealTimeUntilStopped) {
    FpsTool::Start();
    engine().time().setTimeScale(0.0); // a paused game still has a frame rate
    runFrames(150);                    // 2.5 s at the headless 1/60 s
    EXPECT_EQ(counts, (std::vector<int>{60, 60}));
    FpsTool::Stop();
    runFrames(120);
    EXPECT_EQ(tools(), 0u);
    EXPECT_EQ(counts.size(), 2u);
}

} // namespace
} // namespace Tankorb
