// ShadowProjector: the scene's light camera becomes the renderer's fixed view of the light (its
// size, planes and the texture's aspect and texels; placed at the object, turned to the world
// angles (140, 20, 0)), a camera the template gives sets its own size and planes, the view follows
// the object, and the renderer fits its view again when the projector is disabled or destroyed.
// Under a real context (`xvfb-run -a`): the box's shadow falls along the projector's axis.
#include "support/WindowFixture.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "game/battle/SceneBehaviours.h"
#include "game/battle/ShadowProjector.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using Tankorb::ShadowProjector;

engine::GameObject& instantiate(engine::Scene& scene, json node, engine::GameObject* parent = nullptr) {
    auto parsed = engine::Template::fromJson(node, "scene.json");
    EXPECT_TRUE(parsed.value) << parsed.error;
    return scene.instantiate(*parsed.value, parent);
}

json projectorNode(json components = json::object()) {
    json node = {{"name", "Shadow"},
                 {"transform", {{"position", {1, 6, 8}}}},
                 {"behaviours", {{{"type", "ShadowProjector"}, {"shadowReplaceShader", "Hidden/ShadowCaster"}}}}};
    if (!components.empty())
        node["components"] = std::move(components);
    return node;
}

bool sameRotation(const glm::quat& a, const glm::quat& b) {
    return std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - 1e-5f;
}

class ShadowProjectorTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Tankorb::RegisterSceneBehaviours();
        scene().createObject("Main Camera").setTag("MainCamera");
    }
    const engine::ShadowSettings& shadows() { return engine().renderer().shadowSettings(); }
};

TEST_F(ShadowProjectorTest, TheLightCameraBecomesTheRenderersViewOfTheLight) {
    struct Case {
        const char* what;
        json components;
        float halfHeight, nearClip, farClip;
    };
    const Case cases[] = {
        {"the camera it makes", json::object(), 3.0f, 0.0f, 100.0f},
        {"a camera the template gives",
         {{"camera", {{"orthographic", true}, {"size", 5}, {"near", 1}, {"far", 50}}}},
         5.0f, 1.0f, 50.0f},
        {"a given camera with malformed numbers",
         {{"camera", {{"size", "big"}, {"near", nullptr}}}},
         3.0f, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ShadowSettings before;
        before.strength = 0.5f;
        engine().renderer().setShadowSettings(before);
        engine::GameObject& o = instantiate(scene(), projectorNode(c.components));
        EXPECT_FALSE(shadows().view) << "set up at start, not at creation";
        runFrames(1);

        ASSERT_TRUE(shadows().view);
        const engine::ShadowView& v = *shadows().view;
        EXPECT_EQ(v, *o.getBehaviour<ShadowProjector>()->view());
        EXPECT_NEAR(v.halfHeight, c.halfHeight, 1e-6f);
        EXPECT_NEAR(v.nearClip, c.nearClip, 1e-6f);
        EXPECT_NEAR(v.farClip, c.farClip, 1e-6f);
        EXPECT_NEAR(v.aspect, 750.0f / 1334.0f, 1e-6f);
        EXPECT_EQ(v.resolution, glm::ivec2(750, 1334));
        EXPECT_NEAR(glm::distance(v.position, glm::vec3(1, 6, 8)), 0.0f, 1e-5f);
        EXPECT_TRUE(sameRotation(v.rotation, engine::Transform::fromEuler({140, 20, 0})));
        EXPECT_FLOAT_EQ(shadows().strength, 0.5f) << "the other settings stay";
        EXPECT_EQ(o.getBehaviour<ShadowProjector>()->mainCamera(), scene().findWithTag("MainCamera"));
        EXPECT_EQ(o.getBehaviour<ShadowProjector>()->shadowReplaceShader, "Hidden/ShadowCaster");

        scene().destroy(o);
        runFrames(1);
        EXPECT_FALSE(shadows().view) << "gone with its object";
    }
}

TEST_F(ShadowProjectorTest, TheViewTakesTheWorldAnglesAndFollowsTheObject) {
    engine::GameObject& holder = scene().createObject("env");
    holder.transform().setEulerAngles({0, 90, 0});
    holder.transform().setPosition({1, 2, 3});
    engine::GameObject& o = instantiate(scene(), projectorNode(), &holder);
    runFrames(1);
    ASSERT_TRUE(shadows().view);
    EXPECT_TRUE(sameRotation(shadows().view->rotation, engine::Transform::fromEuler({140, 20, 0})))
        << "world angles, whatever the parent's turn";
    EXPECT_FALSE(sameRotation(o.transform().localRotation(), engine::Transform::fromEuler({140, 20, 0})));

    o.transform().setPosition({4, 5, 6});
    runFrames(1);
    ASSERT_TRUE(shadows().view);
    EXPECT_NEAR(glm::distance(shadows().view->position, glm::vec3(4, 5, 6)), 0.0f, 1e-5f);
}

TEST_F(ShadowProjectorTest, DisablingGivesTheRendererItsFittedViewBack) {
    engine::GameObject& o = instantiate(scene(), projectorNode());
    runFrames(1);
    ShadowProjector* p = o.getBehaviour<ShadowProjector>();
    ASSERT_TRUE(shadows().view);
    p->setEnabled(false);
    runFrames(1);
    EXPECT_FALSE(shadows().view);
    p->setEnabled(true);
    runFrames(1);
    EXPECT_TRUE(shadows().view);
    o.setActive(false);
    runFrames(1);
    EXPECT_FALSE(shadows().view) << "an inactive object";

    // A second projector's view is not taken away when the first one goes.
    o.setActive(true);
    runFrames(1);
    engine::GameObject& other = instantiate(scene(), projectorNode());
    other.transform().setPosition({-3, 7, 2});
    runFrames(1);
    ASSERT_TRUE(shadows().view);
    const engine::ShadowView second = *shadows().view;
    scene().destroy(o);
    runFrames(1);
    ASSERT_TRUE(shadows().view);
    EXPECT_EQ(*shadows().view, second);
}

// A white floor and a 1 m box on it under a light from straight above, so that the light's own
// fitted shadow hides under the box. With a projector placed 10 m back along its axis from the
// box, the box's shadow falls along that axis (down, to the left and towards the camera).
class ShadowProjectorRenderTest : public testsupport::WindowFixture {
protected:
    ShadowProjectorRenderTest() {
        windowConfig.width = 270;
        windowConfig.height = 480;
    }
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped())
            return;
        Tankorb::RegisterSceneBehaviours();
        std::string error;
        auto renderer = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer) << error;
        gl_ = renderer.get();
        engine().setRenderer(std::move(renderer));

        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.transform().setPosition({0, 4, -6});
        camera.transform().setEulerAngles({33.7f, 0, 0});
        camera.data()["camera"] = {{"fov", 60}, {"near", 0.3}, {"far", 100}, {"clearColor", {0, 0, 0, 1}}};
        engine::GameObject& light = scene().createObject("Directional Light");
        light.transform().setEulerAngles({90, 0, 0});
        light.data()["light"] = {{"color", {1, 1, 1}}, {"intensity", 1}, {"ambient", 0.3}};
        engine::GameObject& floor = scene().createObject("floor");
        floor.transform().setPosition({0, -0.1f, 0});
        floor.data()["mesh"] = {{"type", "box"}, {"size", {20, 0.2, 20}}};
        floor.data()["material"] = {{"color", {1, 1, 1}}, {"shininess", 0}};
        engine::GameObject& box = scene().createObject("box");
        box.transform().setPosition({0, 0.5f, 0});
        box.data()["mesh"] = {{"type", "box"}, {"size", 1}};
        box.data()["material"] = {{"color", {1, 1, 1}}, {"shininess", 0}};
    }

    int red(glm::vec3 world) {
        const engine::GlRenderer::Capture frame = gl_->capture();
        const glm::vec3 s = gl_->lastCamera().worldToScreenPoint(world);
        return frame.at(int(s.x), int(s.y)).r;
    }

    engine::GlRenderer* gl_ = nullptr;
};

TEST_F(ShadowProjectorRenderTest, TheShadowFallsAlongTheProjectorsAxis) {
    // Where the top of the box throws its shadow along the projector's axis, and a lit spot.
    const glm::vec3 axis = engine::Transform::fromEuler({140, 20, 0}) * glm::vec3(0, 0, 1);
    const glm::vec3 shadowed = glm::vec3(0, 1, 0) + axis * (1.0f / -axis.y);
    const glm::vec3 lit(1.5f, 0, shadowed.z);
    runFrames(1);
    EXPECT_NEAR(red(shadowed), red(lit), 3) << "the fitted shadow lies under the box";

    engine::GameObject& o = instantiate(scene(), projectorNode());
    o.transform().setPosition(glm::vec3(0, 0.5f, 0) - axis * 10.0f);
    runFrames(2);
    ASSERT_TRUE(gl_->shadowSettings().view);
    EXPECT_LT(red(shadowed) + 60, red(lit)) << "shadowed " << red(shadowed) << ", lit " << red(lit);
    EXPECT_EQ(gl_->lastShadowCasterCount(), 2u);

    // Moved away so that its view no longer holds the box: no shadow there.
    o.transform().setPosition(glm::vec3(30, 0.5f, 0) - axis * 10.0f);
    runFrames(1);
    EXPECT_NEAR(red(shadowed), red(lit), 3);
}

} // namespace
