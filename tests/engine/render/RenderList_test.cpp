// What a frame draws: objects with meshes, split into opaque and transparent, the transparent
// ones back to front; inactive and destroyed objects and bad meshes left out.
#include "support/EngineFixture.h"

#include "engine/render/RenderList.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class RenderListTest : public testsupport::EngineFixture {
protected:
    engine::GameObject& add(const std::string& name, glm::vec3 position, json mesh, json material = nullptr) {
        engine::GameObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.data()["mesh"] = std::move(mesh);
        if (!material.is_null())
            o.data()["material"] = std::move(material);
        return o;
    }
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
    add("near glass", {0, 0, 3}, {{"type", "box"}}, glass);
    add("stone", {0, 0, 10}, {{"type", "box"}}, {{"color", {0.5, 0.5, 0.5}}});
    add("far glass", {1, 0, 20}, {{"type", "sphere"}}, glass);
    add("faded", {0, 2, 8}, {{"type", "box"}}, {{"color", {1, 1, 1, 0.5}}, {"kind", "unlit"}});
    add("plain", {0, 0, 5}, {{"type", "cone"}});
    scene().createObject("no mesh");

    engine::RenderList list;
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.opaque()), (std::vector<std::string>{"stone", "plain"}));
    EXPECT_EQ(names(list.transparent()), (std::vector<std::string>{"far glass", "faded", "near glass"}));
    EXPECT_FLOAT_EQ(list.transparent().front().depth, 20.0f);
    EXPECT_EQ(list.transparent().front().mesh.shape, engine::MeshShape::Sphere);
}

TEST_F(RenderListTest, SortingFollowsTheCameraNotTheWorld) {
    add("a", {0, 0, 5}, {{"type", "box"}}, {{"kind", "glass"}});
    add("b", {0, 0, -5}, {{"type", "box"}}, {{"kind", "glass"}});
    engine::RenderList list;
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.transparent()), (std::vector<std::string>{"a", "b"}));
    camera.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)); // now facing -Z
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.transparent()), (std::vector<std::string>{"b", "a"}));
}

TEST_F(RenderListTest, UsesWorldPlacementAndSkipsInactiveAndDestroyed) {
    engine::GameObject& parent = scene().createObject("rack");
    parent.transform().setPosition({0, 5, 0});
    engine::GameObject& child = add("goal", {0, 0, 0}, {{"type", "box"}});
    child.setParent(&parent, false);
    child.transform().setLocalPosition({1, 0, 0});
    add("hidden", {0, 0, 0}, {{"type", "box"}}).setActive(false);
    engine::GameObject& gone = add("gone", {0, 0, 0}, {{"type", "box"}});
    scene().destroy(gone);

    engine::RenderList list;
    list.collect(scene(), camera);
    ASSERT_EQ(names(list.opaque()), (std::vector<std::string>{"goal"}));
    EXPECT_EQ(glm::vec3(list.opaque()[0].model[3]), glm::vec3(1, 5, 0));
}

TEST_F(RenderListTest, ABadMeshIsLoggedOnceAndSkipped) {
    add("odd", {0, 0, 5}, {{"type", "torus"}});
    add("under components", {0, 0, 5}, nullptr).data() = {{"components", {{"mesh", {{"type", "box"}}}}}};
    engine::RenderList list;
    list.collect(scene(), camera);
    list.collect(scene(), camera);
    EXPECT_EQ(names(list.opaque()), (std::vector<std::string>{"under components"}));
    int lines = 0;
    for (const auto& l : logLines())
        lines += l.find("Mesh of \"odd\": unknown mesh type \"torus\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace
