// What a frame draws: objects with meshes, split into opaque and transparent, the transparent
// ones back to front; inactive and destroyed objects and bad meshes left out.
#include "support/EngineFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderList.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Builds a small scene in each test, runs RenderList::collect over it and inspects the draw items
// sorted into the opaque and transparent lists. Objects are drawn either because their JSON data
// holds a mesh or because they carry a ParticleEffect; the particle tests step the engine by a
// frame before collecting, while the mesh tests collect at once. Comparing object names checks
// membership and order together. GoogleTest makes a new fixture for each test, so a test may move
// the shared camera without affecting the next.
class RenderListTest : public testsupport::EngineFixture {
protected:
    // A null material leaves the "material" key out altogether instead of storing null. The
    // returned reference lets a test go on to parent, hide or destroy the object.
    engine::GameObject& add(const std::string& name, glm::vec3 position, json mesh, json material = nullptr) {
        engine::GameObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.data()["mesh"] = std::move(mesh);
        if (!material.is_null())
            o.data()["material"] = std::move(material);
        return o;
    }
    // Keeps the list's order and its repeats, so an object drawn three times is named three times.
    static std::vector<std::string> names(const std::vector<engine::DrawItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i.object->name());
        return out;
    }
    engine::Camera camera; // at the origin, looking along +Z
};

TEST_F(RenderListTest, SplitsOpaqueFromTransparentAndSortsTransparentBackToFront) {
    const json glass = {{"kind", "glass"}};
    // Added out of depth order so that sorting has work to do: the transparent depths go in as 3,
    // 20, 8 and must come out as 20, 8, 3. The opaque objects, at 10 and 5, stay in the order they
    // were added.
    add("near glass", {0, 0, 3}, {{"type", "box"}}, glass);
    add("stone", {0, 0, 10}, {{"type", "box"}}, {{"color", {0.5, 0.5, 0.5}}});
    add("far glass", {1, 0, 20}, {{"type", "sphere"}}, glass);
    // Transparent through its alpha of 0.5 alone, since its kind isn't glass.
    add("faded", {0, 2, 8}, {{"type", "box"}}, {{"color", {1, 1, 1, 0.5}}, {"kind", "unlit"}});
    add("plain", {0, 0, 5}, {{"type", "cone"}});
    scene().createObject("no mesh");

    engine::RenderList list;
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.opaque()), (std::vector<std::string>{"stone", "plain"}));
    EXPECT_EQ(names(list.transparent()), (std::vector<std::string>{"far glass", "faded", "near glass"}));
    // Depth is measured along the view direction, not as a distance: the object at {1, 0, 20} is
    // about 20.02 from the camera, yet its depth is 20.
    EXPECT_FLOAT_EQ(list.transparent().front().depth, 20.0f);
    EXPECT_EQ(list.transparent().front().mesh.shape, engine::MeshShape::Sphere);
}

TEST_F(RenderListTest, SortingFollowsTheCameraNotTheWorld) {
    add("a", {0, 0, 5}, {{"type", "box"}}, {{"kind", "glass"}});
    add("b", {0, 0, -5}, {{"type", "box"}}, {{"kind", "glass"}});
    engine::RenderList list;
    list.collect(scene(), camera);
    // The second object lies behind the camera at depth -5 and is still listed, so collecting
    // doesn't depend on what is in view.
    EXPECT_EQ(names(list.transparent()), (std::vector<std::string>{"a", "b"}));
    camera.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)); // now facing -Z
    // Collecting into the same list must replace the earlier items, or four names would come back.
    // The half turn swaps the two depths, 5 and -5, and with them the order.
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.transparent()), (std::vector<std::string>{"b", "a"}));
}

TEST_F(RenderListTest, UsesWorldPlacementAndSkipsInactiveAndDestroyed) {
    engine::GameObject& parent = scene().createObject("rack");
    parent.transform().setPosition({0, 5, 0});
    engine::GameObject& child = add("goal", {0, 0, 0}, {{"type", "box"}});
    child.setParent(&parent, false);
    // Set after parenting, so the offset is relative to the rack: {0, 5, 0} plus {1, 0, 0} gives
    // the {1, 5, 0} expected below.
    child.transform().setLocalPosition({1, 0, 0});
    add("hidden", {0, 0, 0}, {{"type", "box"}}).setActive(false);
    engine::GameObject& gone = add("gone", {0, 0, 0}, {{"type", "box"}});
    // No frame runs between this and the collect, so a destroyed object has to be left out at
    // once.
    scene().destroy(gone);

    engine::RenderList list;
    list.collect(scene(), camera);
    ASSERT_EQ(names(list.opaque()), (std::vector<std::string>{"goal"}));
    // glm matrices are stored by column, and the fourth column holds the translation.
    EXPECT_EQ(glm::vec3(list.opaque()[0].model[3]), glm::vec3(1, 5, 0));
}

TEST_F(RenderListTest, ABadMeshIsLoggedOnceAndSkipped) {
    add("odd", {0, 0, 5}, {{"type", "torus"}});
    // The assignment replaces the whole data, including the null mesh that add stored, and leaves
    // the definition under "components" as the only one. A mesh is found there too.
    add("under components", {0, 0, 5}, nullptr).data() = {{"components", {{"mesh", {{"type", "box"}}}}}};
    engine::RenderList list;
    list.collect(scene(), camera);
    // The second pass stands for the next frame: without a memory of what was reported, the same
    // line would be logged again on every collect.
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.opaque()), (std::vector<std::string>{"under components"}));
    int lines = 0;
    // Adds one for each matching line, as a true comparison counts as 1.
    for (const auto& l : logLines())
        lines += l.find("Mesh of \"odd\": unknown mesh type \"torus\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(RenderListTest, HiddenMeshesAreLeftOutUntilShownAgain) {
    add("shown", {0, 0, 5}, {{"type", "box"}});
    engine::GameObject& hidden = add("hidden", {0, 0, 5}, {{"type", "box"}, {"visible", false}});
    engine::GameObject& nested = scene().createObject("nested");
    nested.data() = {{"components", {{"mesh", {{"type", "box"}, {"visible", false}}}}}};
    engine::RenderList list;
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.opaque()), (std::vector<std::string>{"shown"}));

    // Showing has to work for both places a mesh can be defined, directly in the data and under
    // "components". The objects then appear in creation order.
    engine::MeshRenderer::setVisible(hidden, true);
    engine::MeshRenderer::setVisible(nested, true);
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.opaque()), (std::vector<std::string>{"shown", "hidden", "nested"}));
}

TEST_F(RenderListTest, EveryLiveParticleIsOnePrimitiveOfItsSizeAndColour) {
    engine::GameObject& fx = scene().createObject("fx");
    fx.transform().setPosition({0, 0, 10});
    auto& effect = fx.addBehaviour<engine::ParticleEffect>();
    // A speed of 0 keeps the particles at the object's position, so the placement can be compared
    // exactly further down. No shape is given, which makes them spheres.
    ASSERT_TRUE(effect
                    .loadProps({{"count", 3},
                                {"speed", 0},
                                {"size", 0.2},
                                {"color", {1, 0, 0, 1}},
                                {"material", {{"kind", "unlit"}}}})
                    .empty());
    engine::GameObject& haze = scene().createObject("haze");
    haze.transform().setPosition({0, 0, 4});
    auto& faded = haze.addBehaviour<engine::ParticleEffect>();
    // With no material given, the alpha of 0.5 in the particle colour is enough to make these
    // transparent.
    ASSERT_TRUE(
        faded
            .loadProps(
                {{"count", 2}, {"speed", 0}, {"size", 0.5}, {"color", {1, 1, 1, 0.5}}, {"shape", "box"}})
            .empty());
    runFrames(1);

    engine::RenderList list;
    list.collect(scene(), camera);
    ASSERT_EQ(names(list.opaque()), (std::vector<std::string>{"fx", "fx", "fx"}));
    for (const engine::DrawItem& item : list.opaque()) {
        EXPECT_EQ(item.mesh.shape, engine::MeshShape::Sphere);
        EXPECT_EQ(item.material.kind, engine::MaterialKind::Unlit);
        EXPECT_EQ(item.material.color, glm::vec4(1, 0, 0, 1));
        // Each particle's matrix is already in world space, so it carries the object's position.
        EXPECT_EQ(glm::vec3(item.model[3]), glm::vec3(0, 0, 10));
        // The drawn extent is the particle's size, whatever unit mesh carries it.
        EXPECT_NEAR(glm::length(glm::vec3(item.model[0])) * item.mesh.size.x, 0.2f, 1e-5f);
        EXPECT_FLOAT_EQ(item.depth, 10.0f);
    }
    ASSERT_EQ(names(list.transparent()), (std::vector<std::string>{"haze", "haze"}));
    EXPECT_EQ(list.transparent()[0].mesh.shape, engine::MeshShape::Box);
    // The length of a matrix column is the scale along that axis. Times the mesh's own size it
    // gives the drawn extent, here in Y.
    EXPECT_NEAR(glm::length(glm::vec3(list.transparent()[0].model[1])) * list.transparent()[0].mesh.size.y,
                0.5f, 1e-5f);

    // Disabled effects, inactive objects and particles shrunk to nothing draw nothing.
    faded.setEnabled(false);
    fx.setActive(false);
    engine::GameObject& gone = scene().createObject("gone");
    auto& shrunk = gone.addBehaviour<engine::ParticleEffect>();
    ASSERT_TRUE(shrunk.loadProps({{"count", 1}, {"size", 0}}).empty());
    runFrames(1);
    // Proves that a particle is alive, so the empty lists below come from its size of 0 and not
    // from a lack of particles.
    ASSERT_EQ(shrunk.particles().size(), 1u);
    list.collect(scene(), camera);
    EXPECT_TRUE(list.opaque().empty());
    EXPECT_TRUE(list.transparent().empty());
}

TEST_F(RenderListTest, ParticleQuadsFaceTheCamera) {
    // Off the origin and turned about two axes, so that a quad aligned with the world would fail.
    camera.position = {3, 4, -5};
    camera.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    engine::GameObject& fx = scene().createObject("fx");
    ASSERT_TRUE(fx.addBehaviour<engine::ParticleEffect>()
                    .loadProps({{"count", 1}, {"speed", 0}, {"size", 0.3}, {"shape", "quad"}})
                    .empty());
    runFrames(1);
    engine::RenderList list;
    list.collect(scene(), camera);
    ASSERT_EQ(list.opaque().size(), 1u);
    const engine::DrawItem& quad = list.opaque()[0];
    EXPECT_EQ(quad.mesh.shape, engine::MeshShape::Plane);
    // The plane faces its +Y: that must point back at the camera, its sides span the view.
    const glm::vec3 normal = glm::normalize(glm::vec3(quad.model * glm::vec4(0, 1, 0, 0)));
    EXPECT_NEAR(glm::dot(normal, -camera.forward()), 1.0f, 1e-4f);
    // Columns 0 and 2 are the two sides of the plane; the length of column 1, its normal, says
    // nothing about the drawn size.
    EXPECT_NEAR(glm::length(glm::vec3(quad.model[0])), 0.3f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(quad.model[2])), 0.3f, 1e-5f);
}

} // namespace
