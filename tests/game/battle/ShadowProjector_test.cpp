// ShadowProjector: the light camera, render texture and projector written as data for the
// renderer, a camera given by the template kept, and the fixed world angles of the light.
#include "support/EngineFixture.h"

#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "game/battle/SceneBehaviours.h"
#include "game/battle/ShadowProjector.h"

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using Tankorb::ShadowProjector;

class ShadowProjectorTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Tankorb::RegisterSceneBehaviours();
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.setTag("MainCamera");
    }
    engine::GameObject& instantiate(json node) {
        auto parsed = engine::Template::fromJson(node, "scene.json");
        EXPECT_TRUE(parsed.value) << parsed.error;
        return scene().instantiate(*parsed.value, parent);
    }
    engine::GameObject* parent = nullptr;
};

bool sameRotation(const glm::quat& a, const glm::quat& b) {
    return std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - 1e-5f;
}

TEST_F(ShadowProjectorTest, MakesALightCameraIntoATextureAndAProjectorOfIt) {
    engine::GameObject& o = instantiate(
        {{"name", "Shadow"},
         {"behaviours", {{{"type", "ShadowProjector"}, {"shadowReplaceShader", "Hidden/ShadowCaster"}}}}});
    ShadowProjector* p = o.getBehaviour<ShadowProjector>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->lightCamera().is_null()) << "set up at start, not at creation";
    runFrames(1);

    const json& cam = o.data()["components"]["camera"];
    EXPECT_EQ(&cam, &p->lightCamera());
    EXPECT_EQ(cam["orthographic"], true);
    EXPECT_EQ(cam["size"], 3);
    EXPECT_EQ(cam["near"], 0);
    EXPECT_EQ(cam["far"], 100);
    EXPECT_EQ(cam["cullingLayers"], json({"ShadowCaster"}));
    EXPECT_EQ(cam["cullingMask"], 1u << engine::Layers::nameToLayer("ShadowCaster"));
    EXPECT_EQ(cam["clearColor"], json({0, 0, 0, 0}));
    EXPECT_EQ(cam["replacementShader"], "Hidden/ShadowCaster");
    EXPECT_EQ(cam["replacementTag"], "RenderType");
    const json& tex = cam["targetTexture"];
    EXPECT_EQ(tex["width"], 750);
    EXPECT_EQ(tex["height"], 1334);
    EXPECT_EQ(tex["format"], "ARGB32");
    EXPECT_EQ(tex["filter"], "bilinear");
    ASSERT_TRUE(tex["name"].is_string());

    const json& proj = o.data()["components"]["projector"];
    EXPECT_EQ(proj["material"]["_ShadowTex"], tex["name"]) << "the projector casts the camera's texture";
    EXPECT_NEAR(proj["aspect"].get<float>(), 750.0f / 1334.0f, 1e-6f);
    EXPECT_EQ(proj["orthographic"], true);
    EXPECT_EQ(proj["size"], 3.0f);
    EXPECT_EQ(proj["near"], 0.0f);
    EXPECT_EQ(proj["far"], 100.0f);

    EXPECT_TRUE(sameRotation(o.transform().rotation(), engine::Transform::fromEuler({140, 20, 0})));
    EXPECT_EQ(p->mainCamera(), scene().findWithTag("MainCamera"));
}

TEST_F(ShadowProjectorTest, KeepsTheCameraAndProjectorMaterialTheTemplateGives) {
    engine::GameObject& holder = scene().createObject("env");
    holder.transform().setEulerAngles({0, 90, 0});
    holder.transform().setPosition({1, 2, 3});
    parent = &holder;
    engine::GameObject& o = instantiate(
        {{"name", "Shadow"},
         {"components",
          {{"camera",
            {{"orthographic", true}, {"size", 5}, {"near", 1}, {"far", 50}, {"cullingLayers", {"Floor"}}}},
           {"projector", {{"material", {{"color", {0, 0, 0, 0.4}}}}}}}},
         {"behaviours", {{{"type", "ShadowProjector"}}}}});
    runFrames(1);
    const json& cam = o.data()["components"]["camera"];
    EXPECT_EQ(cam["size"], 5);
    EXPECT_EQ(cam["cullingLayers"], json({"Floor"})) << "a given camera keeps its layers";
    EXPECT_EQ(cam["targetTexture"]["width"], 750);
    EXPECT_TRUE(cam["replacementShader"].is_null()) << "no shader was given";
    const json& proj = o.data()["components"]["projector"];
    EXPECT_EQ(proj["material"]["color"], json({0, 0, 0, 0.4}));
    EXPECT_EQ(proj["material"]["_ShadowTex"], cam["targetTexture"]["name"]);
    EXPECT_EQ(proj["size"], 5.0f);
    EXPECT_EQ(proj["near"], 1.0f);
    EXPECT_EQ(proj["far"], 50.0f);
    // World angles, whatever the parent's turn.
    EXPECT_TRUE(sameRotation(o.transform().rotation(), engine::Transform::fromEuler({140, 20, 0})));
    EXPECT_FALSE(sameRotation(o.transform().localRotation(), engine::Transform::fromEuler({140, 20, 0})));
}

TEST_F(ShadowProjectorTest, TwoProjectorsDrawIntoTheirOwnTextures) {
    engine::GameObject& a =
        instantiate({{"name", "ShadowA"}, {"behaviours", {{{"type", "ShadowProjector"}}}}});
    engine::GameObject& b =
        instantiate({{"name", "ShadowB"}, {"behaviours", {{{"type", "ShadowProjector"}}}}});
    runFrames(1);
    EXPECT_NE(a.data()["components"]["camera"]["targetTexture"]["name"],
              b.data()["components"]["camera"]["targetTexture"]["name"]);
}

} // namespace
