// Sky: the definition a camera gives ("sky" in its component), with defaults for what is missing
// or malformed, and the colour by elevation that the sky shader draws.
#include "engine/render/Camera.h"
#include "engine/render/Sky.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Sky;
using nlohmann::json;

// Follows a sky from its JSON to its use: Sky::parse reads the definition, colorAt gives the
// colour for an elevation, and Camera::applyDefinition stores the result in an optional. Only a
// definition that isn't an object yields no sky; inside an object each bad field falls back to its
// default without spoiling the others.
TEST(SkyTest, ParsesWhatIsGivenAndKeepsDefaultsForTheRest) {
    // Expected values come from a default Sky, so changing a default leaves most rows valid. The
    // row with a cloudSize of 0 spells out 30 and pins that one.
    const Sky defaults;
    struct Case {
        const char* name;
        json in;
        bool present;
        glm::vec3 top;
        glm::vec2 band;
        glm::vec2 fog;
        float cloudSize;
    };
    // Out-of-range colours are clamped per channel, so {2, -1, 0.5} gives {1, 0, 0.5}, but a
    // vector with a wrong element or length is dropped whole.
    const Case cases[] = {
        {"not an object: no sky", json::array({1, 2}), false, defaults.top, defaults.band, defaults.fog,
         defaults.cloudSize},
        {"empty: all defaults", json::object(), true, defaults.top, defaults.band, defaults.fog, defaults.cloudSize},
        {"colours clamp into 0..1", {{"top", {2, -1, 0.5}}}, true, {1, 0, 0.5f}, defaults.band, defaults.fog,
         defaults.cloudSize},
        {"a band that runs backwards is ignored", {{"band", {3, -2}}}, true, defaults.top, defaults.band,
         defaults.fog, defaults.cloudSize},
        {"a band and fog of its own", {{"band", {-4, 1}}, {"fog", {10, 30}}}, true, defaults.top, {-4, 1}, {10, 30},
         defaults.cloudSize},
        {"fog nearer than the eye is ignored", {{"fog", {-5, 30}}}, true, defaults.top, defaults.band, defaults.fog,
         defaults.cloudSize},
        {"a malformed vector is ignored", {{"top", {0.1, "x", 0.3}}, {"fog", {1}}}, true, defaults.top,
         defaults.band, defaults.fog, defaults.cloudSize},
        {"clouds of no size would divide by zero", {{"cloudSize", 0}}, true, defaults.top, defaults.band,
         defaults.fog, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Sky> sky = Sky::parse(c.in);
        ASSERT_EQ(sky.has_value(), c.present);
        if (!sky)
            continue;
        EXPECT_EQ(sky->top, c.top);
        EXPECT_EQ(sky->band, c.band);
        EXPECT_EQ(sky->fog, c.fog);
        EXPECT_EQ(sky->cloudSize, c.cloudSize);
    }
}

TEST(SkyTest, ColourRunsFromTheHorizonToTheTopAcrossTheBand) {
    Sky sky;
    sky.horizon = {1, 1, 1};
    sky.top = {0, 0, 1};
    sky.band = {-4, 2};
    EXPECT_EQ(sky.colorAt(-10), sky.horizon) << "below the band the horizon colour stays";
    EXPECT_EQ(sky.colorAt(-4), sky.horizon);
    EXPECT_EQ(sky.colorAt(2), sky.top);
    EXPECT_EQ(sky.colorAt(30), sky.top);
    // Starts above any colour value so that the first sample passes. Red falls from 1 to 0 across
    // the band while blue stays at 1, so only red can show the progress. Steps of 0.5 are exact in
    // binary, and the loop does reach 2.
    float last = 2.0f;
    for (float e = -4.0f; e <= 2.0f; e += 0.5f) {
        const float red = sky.colorAt(e).r;
        EXPECT_LT(red, last) << "toward the top at " << e;
        last = red;
    }
}

TEST(SkyTest, ACameraTakesItsSkyFromItsDefinition) {
    engine::Camera camera;
    EXPECT_FALSE(camera.sky);
    camera.applyDefinition({{"fov", 30}, {"sky", {{"top", {0.1, 0.2, 0.9}}}}});
    ASSERT_TRUE(camera.sky);
    EXPECT_EQ(camera.sky->top, glm::vec3(0.1f, 0.2f, 0.9f));
    // A string is no sky definition, so parsing yields nothing and the camera must not overwrite
    // its sky with that.
    camera.applyDefinition({{"sky", "none"}});
    EXPECT_TRUE(camera.sky) << "a malformed sky keeps the one there was";
}

} // namespace
