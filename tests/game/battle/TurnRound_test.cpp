// TurnRound: the turn about the local axes with the frame time, from the object's own angles,
// and the reversal every turnBackSeconds (its absolute value; 0 never).
#include "support/EngineFixture.h"

#include "engine/scene/Template.h"
#include "game/battle/SceneBehaviours.h"
#include "game/battle/TurnRound.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using Tankorb::TurnRound;

class TurnRoundTest : public testsupport::EngineFixture {
protected:
    TurnRound& make(const json& props, glm::vec3 euler = glm::vec3(0.0f)) {
        engine::GameObject& o = scene().createObject("shell");
        o.transform().setLocalEulerAngles(euler);
        TurnRound& t = o.addBehaviour<TurnRound>();
        const std::vector<std::string> problems = t.loadProps(props);
        EXPECT_TRUE(problems.empty()) << problems.front();
        return t;
    }
};

TEST_F(TurnRoundTest, TurnsFromItsOwnAnglesWithoutWrapping) {
    TurnRound& t = make({{"angleSpeedX", 90}, {"angleSpeedZ", 540}}, {0, 30, 0});
    runFrames(120); // 2 s
    EXPECT_NEAR(t.angleRot.x, 180.0f, 1e-2f);
    EXPECT_NEAR(t.angleRot.y, 30.0f, 1e-3f);
    EXPECT_NEAR(t.angleRot.z, 1080.0f, 0.1f) << "angles are not wrapped";
    const glm::quat expected = engine::Transform::fromEuler(t.angleRot);
    EXPECT_NEAR(std::fabs(glm::dot(t.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(TurnRoundTest, ReversesEveryTurnBackSecondsAndNeverWithZero) {
    struct Case {
        float turnBack;
        // Angle about Y after 2.9, 5.9 and 6.1 seconds at 10 degrees per second (the reversal
        // may come a frame or two late: the routine resumes in the task phase).
        float at29, at59, at61;
        int reversals;
    };
    const Case cases[] = {
        {-3.0f, 29.0f, 1.0f, 1.0f, 2}, // |-3| = 3: back at 3 s, forward again at 6 s
        {3.0f, 29.0f, 1.0f, 1.0f, 2},
        {0.0f, 29.0f, 59.0f, 61.0f, 0},
    };
    for (const Case& c : cases) {
        TurnRound& t = make({{"angleSpeedY", 10}, {"turnBackSeconds", c.turnBack}});
        runFrames(174); // 2.9 s
        EXPECT_NEAR(t.angleRot.y, c.at29, 0.2f) << c.turnBack;
        runFrames(180); // 5.9 s
        EXPECT_NEAR(t.angleRot.y, c.at59, 0.5f) << c.turnBack;
        runFrames(12); // 6.1 s
        EXPECT_NEAR(t.angleRot.y, c.at61, 0.5f) << c.turnBack;
        EXPECT_FLOAT_EQ(t.turnBackSeconds, std::fabs(c.turnBack));
        EXPECT_FLOAT_EQ(t.angleSpeedY, c.reversals % 2 == 0 ? 10.0f : -10.0f);
        scene().destroyImmediate(t.gameObject());
    }
}

TEST_F(TurnRoundTest, ADisabledTurnStopsAtOnce) {
    TurnRound& t = make({{"angleSpeedZ", 100}});
    runFrames(30);
    const float at = t.angleRot.z;
    t.setEnabled(false);
    runFrames(30);
    EXPECT_FLOAT_EQ(t.angleRot.z, at);
}

TEST_F(TurnRoundTest, TemplatesNameIt) {
    Tankorb::RegisterSceneBehaviours();
    auto parsed = engine::Template::fromJson(
        {{"name", "spin"},
         {"behaviours", {{{"type", "TurnRound"}, {"angleSpeedZ", 540}, {"turnBackSeconds", 2}}}}},
        "ammo.json");
    ASSERT_TRUE(parsed.value) << parsed.error;
    TurnRound* t = scene().instantiate(*parsed.value).getBehaviour<TurnRound>();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->angleSpeedZ, 540.0f);
    EXPECT_FLOAT_EQ(t->turnBackSeconds, 2.0f);
}

} // namespace
