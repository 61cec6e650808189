// The scene's directional light: found on the first active object with a "light" member,
// shining along that object's forward axis.
#include "support/EngineFixture.h"

#include "engine/render/DirectionalLight.h"

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

namespace {

using engine::DirectionalLight;

class DirectionalLightTest : public testsupport::EngineFixture {};

TEST_F(DirectionalLightTest, TakesDirectionFromItsObjectAndSettingsFromItsDefinition) {
    // Created first and given a colour of its own, so a search that ignored the active state would
    // stop here and return red.
    engine::GameObject& off = scene().createObject("Off Light");
    off.data()["light"] = {{"color", {1, 0, 0}}};
    off.setActive(false);
    engine::GameObject& light = scene().createObject("Directional Light");
    // A pitch of 90 degrees carries +Z onto -Y, hence the expected (0, -1, 0).
    light.transform().setEulerAngles({90, 0, 0}); // forward turned straight down
    // The colour has four numbers but the light keeps three, so the last is dropped.
    light.data()["components"]["light"] = {{"color", {1, 0.5, 0.25, 1}}, {"intensity", 2}, {"ambient", 0.1}};

    DirectionalLight l = DirectionalLight::fromScene(scene());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(l.direction, glm::vec3(0, -1, 0), 1e-5f)))
        << l.direction.x << " " << l.direction.y << " " << l.direction.z;
    // Exact comparison works because 1, 0.5 and 0.25 have exact binary forms. The direction above
    // comes out of a rotation and needs a tolerance.
    EXPECT_EQ(l.color, glm::vec3(1, 0.5f, 0.25f)) << "the inactive light is passed over";
    EXPECT_FLOAT_EQ(l.intensity, 2.0f);
    EXPECT_FLOAT_EQ(l.ambient, 0.1f);
}

TEST_F(DirectionalLightTest, WithoutALightTheDefaultShinesDownward) {
    // An active object without a light member must be skipped and not taken for a light with empty
    // settings.
    scene().createObject("Nothing");
    DirectionalLight l = DirectionalLight::fromScene(scene());
    EXPECT_LT(l.direction.y, -0.5f);
    // The default has to be a unit vector like one taken from an object.
    EXPECT_NEAR(glm::length(l.direction), 1.0f, 1e-5f);
    EXPECT_GT(l.ambient, 0.0f);
}

TEST_F(DirectionalLightTest, MalformedValuesKeepDefaults) {
    DirectionalLight l;
    // Two kinds of bad input are handled differently. A colour with a component that is not a
    // number is refused whole and stays white, while numbers out of range are pulled to a limit:
    // -3 becomes 0 and 7 becomes 1.
    l.applyDefinition({{"color", {1, "x", 0}}, {"intensity", -3}, {"ambient", 7}});
    EXPECT_EQ(l.color, glm::vec3(1));
    EXPECT_EQ(l.intensity, 0.0f) << "negative light is no light";
    EXPECT_EQ(l.ambient, 1.0f);
}

} // namespace
