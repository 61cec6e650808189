// The draw items of one object's subtree, placed elsewhere (what a render target shows): the root
// takes the placement, children keep their place relative to it (even when the root is shrunk
// to nothing in the scene), the holder's activity does not count but the subtree's own does,
// hidden and malformed meshes are left out, glass is sorted back to front, and particles come
// along with the root.
#include "support/EngineFixture.h"

#include "engine/render/ObjectDrawList.h"
#include "engine/render/ParticleEffect.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class ObjectDrawListTest : public testsupport::EngineFixture {
protected:
    engine::GameObject& add(const std::string& name, engine::GameObject* parent, glm::vec3 local, json data) {
        engine::GameObject& o = scene().createObject(name);
        if (parent)
            o.setParent(parent, false);
        o.transform().setLocalPosition(local);
        o.data() = std::move(data);
        return o;
    }
    static json box(json material = {{"color", {0, 1, 0}}}) {
        return {{"mesh", {{"type", "box"}, {"size", 1}}}, {"material", std::move(material)}};
    }
    static glm::vec3 origin(const engine::DrawItem& item) { return glm::vec3(item.model[3]); }

    engine::Camera camera_ = [] {
        engine::Camera c;
        c.viewport = {100, 100};
        return c;
    }();
    engine::ObjectDrawList list_;
};

TEST_F(ObjectDrawListTest, TheRootTakesThePlacementAndChildrenKeepTheirPlaceRelativeToIt) {
    engine::GameObject& holder = add("holder", nullptr, {50, 0, 0}, json::object());
    holder.setActive(false);
    engine::GameObject& root = add("root", &holder, {1, 2, 3}, box());
    root.transform().setLocalEulerAngles({0, 90, 0});
    engine::GameObject& child = add("child", &root, {0, 0, 2}, box());
    child.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    add("grandchild", &child, {0, 2, 0}, box());
    add("empty", &root, {0, 0, 0}, json::object()); // no mesh: nothing, but its children would count

    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
    list_.collect(root, placement, camera_);
    ASSERT_EQ(list_.opaque().size(), 3u) << "drawn though the holder is inactive";
    EXPECT_EQ(origin(list_.opaque()[0]), glm::vec3(0, 0, 10));
    // The root's own turn is not part of the placement here: the child stands 2 along +Z of it.
    EXPECT_NEAR(origin(list_.opaque()[1]).z, 12.0f, 1e-5f);
    EXPECT_NEAR(origin(list_.opaque()[2]).y, 1.0f, 1e-5f) << "2 up in the half-size child";
    EXPECT_NEAR(list_.opaque()[1].depth, 12.0f, 1e-5f);

    // A root shrunk to nothing in the scene still shows its children in the texture.
    root.transform().setLocalScale(glm::vec3(0.0f));
    list_.collect(root, placement, camera_);
    ASSERT_EQ(list_.opaque().size(), 3u);
    EXPECT_NEAR(origin(list_.opaque()[1]).z, 12.0f, 1e-5f);
}

TEST_F(ObjectDrawListTest, InactiveHiddenAndMalformedPartsAreLeftOut) {
    engine::GameObject& root = add("root", nullptr, {0, 0, 0}, box());
    add("off", &root, {1, 0, 0}, box()).setActive(false);
    json hidden = box();
    hidden["mesh"]["visible"] = false;
    add("hidden", &root, {2, 0, 0}, hidden);
    add("bad", &root, {3, 0, 0}, {{"mesh", {{"type", "teapot"}}}});
    add("components", &root, {4, 0, 0}, {{"components", box()}});
    list_.collect(root, glm::mat4(1.0f), camera_);
    ASSERT_EQ(list_.opaque().size(), 2u);
    EXPECT_EQ(origin(list_.opaque()[1]).x, 4.0f) << "a mesh under \"components\" counts";

    root.setActive(false);
    list_.collect(root, glm::mat4(1.0f), camera_);
    EXPECT_TRUE(list_.opaque().empty()) << "an inactive root shows nothing";
}

TEST_F(ObjectDrawListTest, GlassIsSortedBackToFrontForTheTexturesCamera) {
    engine::GameObject& root = add("root", nullptr, {0, 0, 0}, box({{"kind", "glass"}}));
    add("near", &root, {0, 0, -1}, box({{"kind", "glass"}}));
    add("far", &root, {0, 0, 3}, box({{"kind", "glass"}}));
    list_.collect(root, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5)), camera_);
    ASSERT_EQ(list_.transparent().size(), 3u);
    EXPECT_EQ(list_.transparent()[0].object->name(), "far");
    EXPECT_EQ(list_.transparent()[1].object->name(), "root");
    EXPECT_EQ(list_.transparent()[2].object->name(), "near");
}

TEST_F(ObjectDrawListTest, ParticlesComeAlongWithTheRoot) {
    engine::GameObject& root = add("root", nullptr, {100, 0, 0}, json::object());
    root.transform().setLocalScale({2, 2, 2});
    engine::GameObject& fx = add("fx", &root, {0, 1, 0}, json::object());
    engine::ParticleEffect& effect = fx.addBehaviour<engine::ParticleEffect>();
    effect.settings.size = {0.1f, 0.1f};
    effect.settings.speed = {0.0f, 0.0f};
    effect.emit(3);
    ASSERT_EQ(effect.particles().size(), 3u);
    // Born at world (100, 2, 0), 0.2 big in the root's scale of 2. Placed at the origin at size 1,
    // the particle stands at (0, 1, 0) and is half as big.
    const glm::mat4 placement(1.0f);
    list_.collect(root, placement, camera_);
    ASSERT_EQ(list_.opaque().size(), 3u) << "unlit particles, opaque";
    const engine::DrawItem& p = list_.opaque()[0];
    EXPECT_NEAR(origin(p).x, 0.0f, 1e-4f);
    EXPECT_NEAR(origin(p).y, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(p.model[0])), 0.1f, 1e-4f);

    effect.setEnabled(false);
    list_.collect(root, placement, camera_);
    EXPECT_TRUE(list_.opaque().empty()) << "a disabled effect shows nothing";
}

} // namespace
