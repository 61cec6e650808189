// Movement: the travel between the two ends of each moving axis, the clamping of an overshoot,
// the delay before the start, and axes that never move.
#include "support/EngineFixture.h"

#include "engine/scene/Template.h"
#include "game/battle/Movement.h"
#include "game/battle/SceneBehaviours.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using nlohmann::json;
using Tankorb::Movement;

// Length of one frame of runFrames, used to turn frame numbers into seconds.
constexpr double kFrame = 1.0 / 60.0;

class MovementTest : public testsupport::EngineFixture {
protected:
    // Builds a piece under a parent that is shifted and turned by 90 degrees, so local and world
    // axes differ and a movement along world axes would fail the tests. The piece's own local
    // position is the base its ranges are measured from.
    Movement& make(const json& props, glm::vec3 localPosition = glm::vec3(0.0f)) {
        engine::GameObject& parent = scene().createObject("rack");
        parent.transform().setPosition({10, 10, 10}); // local axes are what counts
        parent.transform().setEulerAngles({0, 90, 0});
        engine::GameObject& o = scene().createObject("piece", &parent);
        o.transform().setLocalPosition(localPosition);
        Movement& m = o.addBehaviour<Movement>();
        const std::vector<std::string> problems = m.loadProps(props);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        return m;
    }
};

TEST_F(MovementTest, TravelsToEachEndTurnsThereAndNeverPassesIt) {
    Movement& m = make({{"moveInX", true}, {"rangeX", 2}, {"speedX", 1}});
    // Frame by frame for ten seconds: where the piece turns and how far it gets.
    std::vector<double> turns;
    float lowest = 0.0f;
    float highest = 0.0f;
    float previous = 0.0f;
    float direction = 0.0f;
    for (int frame = 1; frame <= 600; ++frame) {
        runFrames(1);
        const float x = m.transform().localPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // Zero means the piece stood still, as it does during the delay.
        const float d = x > previous ? 1.0f : x < previous ? -1.0f : 0.0f;
        // A turn is a change of sign between two moving frames. The piece was at its end when the
        // previous frame finished, hence frame - 1.
        if (d != 0.0f && direction != 0.0f && d != direction)
            turns.push_back((frame - 1) * kFrame);
        // A still frame keeps the last direction, so a pause at an end cannot hide a turn.
        if (d != 0.0f)
            direction = d;
        previous = x;
        EXPECT_FLOAT_EQ(m.transform().localPosition().y, 0.0f);
        EXPECT_FLOAT_EQ(m.transform().localPosition().z, 0.0f);
    }
    EXPECT_FLOAT_EQ(highest, 2.0f) << "clamped at the upper end";
    EXPECT_FLOAT_EQ(lowest, -2.0f) << "clamped at the lower end";
    // 0.1 s of delay (give or take the frames of the task phase), 2 s up to +2, 4 s down to -2,
    // 4 s up again.
    ASSERT_EQ(turns.size(), 2u);
    // 0.1 s of delay plus 2 units at speed 1. The third turn would come at about 10.1 s, just
    // after the 600 frames, which is why exactly two are expected.
    EXPECT_NEAR(turns[0], 2.1, 0.1);
    // From +2 to -2 is 4 units at speed 1; the tolerance is little more than one frame.
    EXPECT_NEAR(turns[1] - turns[0], 4.0, 0.02);
    EXPECT_FLOAT_EQ(m.endX1, -2.0f);
    EXPECT_FLOAT_EQ(m.endX2, 2.0f);
}

TEST_F(MovementTest, WaitsForItsDelayBeforeMoving) {
    Movement& m = make({{"moveInZ", true}, {"rangeZ", 1}, {"speedZ", 1}, {"delaySeconds", 0.5}});
    // Both checks stay three frames away from the 30 that make up the delay, so a frame more or
    // less in the start does not matter.
    runFrames(27); // 0.45 s
    EXPECT_FALSE(m.isMoving);
    EXPECT_FLOAT_EQ(m.transform().localPosition().z, 0.0f);
    runFrames(6); // 0.55 s
    EXPECT_TRUE(m.isMoving);
    EXPECT_GT(m.transform().localPosition().z, 0.0f);
}

TEST_F(MovementTest, AnOvershootInOneFrameIsClampedToTheEnd) {
    // 0.1 units per frame against a range of 0.25 about a base of 1.
    Movement& m =
        make({{"moveInY", true}, {"rangeY", -0.25}, {"speedY", -6}, {"delaySeconds", 0}}, {0, 1, 0});
    // From 1 the steps go 0.9, 0.8, then 0.7 clamped to 0.75, and from there up to 1.25. That
    // takes about eight frames, so twelve reach both ends.
    std::vector<float> ys;
    for (int i = 0; i < 12; ++i) {
        runFrames(1);
        ys.push_back(m.transform().localPosition().y);
    }
    EXPECT_FLOAT_EQ(m.rangeY, 0.25f) << "the range is made positive";
    for (float y : ys) {
        EXPECT_GE(y, 0.75f);
        EXPECT_LE(y, 1.25f);
    }
    // Steps of 0.1 from 1 do not hit 0.75 by themselves; the exact value appears only if the
    // overshoot is clamped.
    EXPECT_NE(std::find(ys.begin(), ys.end(), 0.75f), ys.end()) << "lands on the lower end first (speed < 0)";
    EXPECT_NE(std::find(ys.begin(), ys.end(), 1.25f), ys.end()) << "and on the upper end";
}

TEST_F(MovementTest, AnAxisWithoutSpeedOrRangeNeverMoves) {
    struct Case {
        const char* what;
        json props;
        bool x, y, z; // which axes must move
    };
    const Case cases[] = {
        {"speed 0", {{"moveInX", true}, {"rangeX", 1}, {"speedX", 0}}, false, false, false},
        {"range 0", {{"moveInX", true}, {"rangeX", 0}, {"speedX", 1}}, false, false, false},
        {"flag off", {{"moveInX", false}, {"rangeX", 1}, {"speedX", 1}}, false, false, false},
        {"idle X beside moving Z",
         {{"moveInX", true}, {"rangeX", 0}, {"speedX", 1}, {"moveInZ", true}, {"rangeZ", 1}, {"speedZ", 1}},
         false,
         false,
         true},
        {"all three",
         {{"moveInX", true},
          {"rangeX", 1},
          {"speedX", 1},
          {"moveInY", true},
          {"rangeY", 1},
          {"speedY", -1},
          {"moveInZ", true},
          {"rangeZ", 1},
          {"speedZ", 2}},
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        Movement& m = make(c.props, {0.5f, 0.5f, 0.5f});
        // After the default delay about 0.9 s of travel remain. Z in the last case has speed 2 and
        // range 1, so it goes 1 up and 0.8 back, ending near 0.7. Without the delay it would be
        // back at its start of 0.5 and look unmoved.
        runFrames(60);
        const glm::vec3 p = m.transform().localPosition();
        EXPECT_EQ(p.x != 0.5f, c.x) << c.what;
        EXPECT_EQ(p.y != 0.5f, c.y) << c.what;
        EXPECT_EQ(p.z != 0.5f, c.z) << c.what;
        // The flag is cleared on an axis that cannot move: with speed 0 or range 0 it was loaded
        // as true and must read false afterwards.
        EXPECT_EQ(m.moveInX, c.x) << c.what;
        // Removes the parent together with the piece, so the next case starts from an empty rack.
        scene().destroyImmediate(m.gameObject().root());
    }
}

TEST_F(MovementTest, TemplatesNameItAndGiveItsFields) {
    // The type name in the template can be resolved only once the behaviours are registered.
    Tankorb::RegisterSceneBehaviours();
    const json node = {
        {"name", "mover"},
        {"transform", {{"position", {0, 0.1, 0}}}},
        {"behaviours", {{{"type", "Movement"}, {"moveInX", true}, {"rangeX", 0.3}, {"speedX", 0.2}}}}};
    auto parsed = engine::Template::fromJson(node, "chapter.json");
    ASSERT_TRUE(parsed.value) << parsed.error;
    Movement* m = scene().instantiate(*parsed.value).getBehaviour<Movement>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->moveInX);
    EXPECT_FLOAT_EQ(m->rangeX, 0.3f);
    EXPECT_FLOAT_EQ(m->speedX, 0.2f);
    EXPECT_FLOAT_EQ(m->delaySeconds, 0.1f) << "the default delay";

    // A malformed member is reported by name and keeps its value; the good ones are taken.
    Movement bad;
    // The number 1 is not accepted as a bool. The moveInX problem comes first although speedX is
    // written first, so the order of the literal does not count.
    const std::vector<std::string> problems =
        bad.loadProps({{"speedX", "fast"}, {"moveInX", 1}, {"rangeY", 0.5}});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("/moveInX"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("/speedX"), std::string::npos) << problems[1];
    // Compared with a fresh Movement rather than a literal, so the defaults can change without
    // touching this test.
    EXPECT_FLOAT_EQ(bad.speedX, Movement().speedX);
    EXPECT_EQ(bad.moveInX, Movement().moveInX);
    EXPECT_FLOAT_EQ(bad.rangeY, 0.5f);
}

} // namespace
