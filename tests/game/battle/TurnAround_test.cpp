// TurnAround: a constant turn about the object's own up axis, 30 degrees per second unless set.
#include "support/EngineFixture.h"

#include "engine/scene/Template.h"
#include "game/battle/SceneBehaviours.h"
#include "game/battle/TurnAround.h"

#include <glm/gtc/epsilon.hpp>

namespace {

using Tankorb::TurnAround;

// Runs TurnAround through whole engine frames at 60 per second and compares the object's
// orientation before and after. One test sets the speed in code on a tilted object, the other
// reads it from a template and checks a negative turn.
class TurnAroundTest : public testsupport::EngineFixture {};

TEST_F(TurnAroundTest, TurnsAboutItsOwnUpAtThirtyDegreesPerSecondUnlessSet) {
    struct Case {
        const char* what;
        float setSpeed;        // < 0: SetSpeed not called
        float expectedDegrees; // after 3 s
    };
    const Case cases[] = {
        {"default speed", -1.0f, 90.0f},
        {"SetSpeed(60)", 60.0f, 180.0f},
        {"SetSpeed(0)", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        engine::GameObject& o = scene().createObject(c.what);
        // With an untilted object, a turn about the world's up would pass as well.
        o.transform().setLocalEulerAngles({30, 0, 0}); // tilted: its own up is not the world's
        const glm::vec3 up = o.transform().up();
        const glm::vec3 forward = o.transform().forward();
        TurnAround& t = o.addBehaviour<TurnAround>();
        if (c.setSpeed >= 0.0f)
            t.SetSpeed(c.setSpeed);
        runFrames(180);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(o.transform().up(), up, 1e-3f))) << c.what;
        // Forward is perpendicular to the turning axis, so the angle between old and new forward
        // is the turn itself, unsigned and at most 180. The clamp keeps a dot product rounded past
        // 1 from making acos return NaN.
        const float turned =
            glm::degrees(std::acos(std::clamp(glm::dot(o.transform().forward(), forward), -1.0f, 1.0f)));
        EXPECT_NEAR(turned, c.expectedDegrees, 0.1f) << c.what;
        scene().destroyImmediate(o);
    }
}

TEST_F(TurnAroundTest, TemplatesNameItAndGiveItsSpeed) {
    Tankorb::RegisterSceneBehaviours();
    auto parsed = engine::Template::fromJson(
        {{"name", "tank"}, {"behaviours", {{{"type", "TurnAround"}, {"speed", -45}}}}}, "menu.json");
    ASSERT_TRUE(parsed.value) << parsed.error;
    engine::GameObject& o = scene().instantiate(*parsed.value);
    ASSERT_NE(o.getBehaviour<TurnAround>(), nullptr);
    EXPECT_FLOAT_EQ(o.getBehaviour<TurnAround>()->speed, -45.0f);
    runFrames(60);
    // One second at -45 is -45 degrees, read back as 360 - 45 = 315.
    EXPECT_NEAR(o.transform().localEulerAngles().y, 315.0f, 0.1f);
}

} // namespace
