// MeshRenderer: the mesh and material of an object wherever its data holds them (top level or
// under "components"), and the visibility flag stored in the mesh data.
#include "support/EngineFixture.h"

#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

namespace {

using engine::MeshRenderer;
using nlohmann::json;

// Adds nothing to the fixture; it is here for scene(), which creates the objects under test.
class MeshRendererTest : public testsupport::EngineFixture {};

// Both queries read the object's JSON when called, so no renderer has to be set up or told about
// the change.
TEST_F(MeshRendererTest, FindsMeshAndVisibilityWhereverTheDataHoldsThem) {
    struct Case {
        const char* what;
        json data;
        bool hasMesh;
        bool visible;
    };
    // Without a mesh an object counts as not visible, even if a material is there. With a mesh it
    // is visible unless the flag is the boolean false: a number 0 is ignored and the object stays
    // shown.
    const Case cases[] = {
        {"no data", json::object(), false, false},
        {"top level", {{"mesh", {{"type", "box"}}}}, true, true},
        {"under components", {{"components", {{"mesh", {{"type", "box"}}}}}}, true, true},
        {"hidden by the template", {{"mesh", {{"type", "box"}, {"visible", false}}}}, true, false},
        {"hidden under components",
         {{"components", {{"mesh", {{"type", "box"}, {"visible", false}}}}}},
         true,
         false},
        {"shown explicitly", {{"mesh", {{"type", "box"}, {"visible", true}}}}, true, true},
        {"a flag that is no boolean", {{"mesh", {{"type", "box"}, {"visible", 0}}}}, true, true},
        {"mesh is not an object", {{"mesh", "box"}}, false, false},
        {"only a material", {{"material", {{"kind", "glass"}}}}, false, false},
    };
    for (const Case& c : cases) {
        auto& o = scene().createObject(c.what);
        // Replaces the object's whole JSON through the reference that data() returns.
        o.data() = c.data;
        EXPECT_EQ(MeshRenderer::hasMesh(o), c.hasMesh) << c.what;
        EXPECT_EQ(MeshRenderer::isVisible(o), c.visible) << c.what;
    }
}

TEST_F(MeshRendererTest, SetVisibleWritesTheFlagIntoTheMeshData) {
    auto& top = scene().createObject("top");
    top.data() = {{"mesh", {{"type", "sphere"}}}};
    auto& nested = scene().createObject("nested");
    nested.data() = {{"components", {{"mesh", {{"type", "box"}}}}}};

    // Runs the same round trip for a mesh at the top level and one under "components". Showing the
    // object again must undo hiding it.
    for (engine::GameObject* o : {&top, &nested}) {
        MeshRenderer::setVisible(*o, false);
        EXPECT_FALSE(MeshRenderer::isVisible(*o)) << o->name();
        MeshRenderer::setVisible(*o, true);
        EXPECT_TRUE(MeshRenderer::isVisible(*o)) << o->name();
        // Leaves both objects hidden, so that the raw JSON can be inspected below.
        MeshRenderer::setVisible(*o, false);
    }
    EXPECT_EQ(top.data()["mesh"]["visible"], false);
    // The flag is added to the mesh and the other keys survive.
    EXPECT_EQ(top.data()["mesh"]["type"], "sphere");
    EXPECT_EQ(nested.data()["components"]["mesh"]["visible"], false);
    // Absence is tested with contains(), because operator[] on a JSON object that isn't const
    // would insert the missing key as null.
    EXPECT_FALSE(nested.data().contains("mesh")) << "the flag goes where the mesh is";

    auto& bare = scene().createObject("bare");
    // Hiding an object without a mesh must leave its data alone; creating a "mesh" just to hold
    // the flag would make hasMesh() true.
    MeshRenderer::setVisible(bare, false);
    EXPECT_EQ(bare.data(), json::object()) << "no mesh is made up";
}

TEST_F(MeshRendererTest, MaterialIsReadAndReplacedWhereItStands) {
    auto& nested = scene().createObject("nested");
    nested.data() = {{"components", {{"mesh", {{"type", "box"}}}, {"material", {{"kind", "glass"}}}}}};
    EXPECT_EQ(MeshRenderer::material(nested), json({{"kind", "glass"}}));
    // The new material replaces the old one as a whole and isn't merged: the comparison below
    // would fail if "kind" were still there.
    MeshRenderer::setMaterial(nested, {{"color", {1, 0, 0}}});
    EXPECT_EQ(nested.data()["components"]["material"], json({{"color", {1, 0, 0}}}));
    EXPECT_FALSE(nested.data().contains("material"));

    // A first material goes beside the mesh.
    auto& beside = scene().createObject("beside");
    beside.data() = {{"components", {{"mesh", {{"type", "box"}}}}}};
    // No material reads as null, which callers can tell from an empty object.
    EXPECT_TRUE(MeshRenderer::material(beside).is_null());
    // There is no material to show the place, so the mesh decides it: the mesh is under
    // "components", and the material goes there too.
    MeshRenderer::setMaterial(beside, {{"kind", "unlit"}});
    EXPECT_EQ(beside.data()["components"]["material"], json({{"kind", "unlit"}}));

    // Without a mesh, at the top level; null removes it.
    auto& bare = scene().createObject("bare");
    MeshRenderer::setMaterial(bare, {{"kind", "lit"}});
    EXPECT_EQ(MeshRenderer::material(bare), json({{"kind", "lit"}}));
    // nullptr becomes a JSON null, which here means removal. The two checks differ: material()
    // would read null for a stored null as well, and only contains() shows that the key is gone.
    MeshRenderer::setMaterial(bare, nullptr);
    EXPECT_TRUE(MeshRenderer::material(bare).is_null());
    EXPECT_FALSE(bare.data().contains("material"));

    // The result is a copy: changing it does not change the object.
    json copy = MeshRenderer::material(nested);
    // nested has held only a colour since the replacement above, so a "kind" showing up there
    // would mean the copy shares its data.
    copy["kind"] = "glass";
    EXPECT_EQ(MeshRenderer::material(nested), json({{"color", {1, 0, 0}}}));
}

} // namespace
