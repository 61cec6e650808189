// Which draw items cast shadows (no GL): the mesh's own "castShadows" flag when it is a boolean,
// otherwise lit meshes do and unlit ones do not; an item whose object has no mesh (a particle)
// never does. Under a real context: items of one mesh share one batch, its casters first, and
// every record keeps its own item's placement and colour.
#include "support/WindowFixture.h"

#include "engine/render/GlDrawBatches.h"

#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

namespace {

using engine::DrawItem;
using engine::GlDrawBatches;
using nlohmann::json;

// castsShadow decides from the item and its object's data alone, so these cases need no window.
// The fixture further down opens one because build fills a GL buffer.
class GlDrawBatchesTest : public testsupport::EngineFixture {};

TEST_F(GlDrawBatchesTest, LitMeshesCastShadowsUnlessTheirMeshSaysOtherwise) {
    struct Case {
        const char* what;
        json data;
        engine::MaterialKind kind;
        bool casts;
    };
    // The particle case is lit on purpose: with that kind a mesh would cast, so the missing mesh
    // alone explains the false.
    const Case cases[] = {
        {"a lit mesh", {{"mesh", {{"type", "box"}}}}, engine::MaterialKind::Lit, true},
        {"castShadows false",
         {{"mesh", {{"type", "box"}, {"castShadows", false}}}},
         engine::MaterialKind::Lit,
         false},
        {"under components",
         {{"components", {{"mesh", {{"type", "box"}, {"castShadows", false}}}}}},
         engine::MaterialKind::Lit,
         false},
        {"an unlit mesh", {{"mesh", {{"type", "box"}}}}, engine::MaterialKind::Unlit, false},
        {"an unlit mesh that asks",
         {{"mesh", {{"type", "box"}, {"castShadows", true}}}},
         engine::MaterialKind::Unlit,
         true},
        {"a flag that is not a boolean",
         {{"mesh", {{"type", "box"}, {"castShadows", "no"}}}},
         engine::MaterialKind::Lit,
         true},
        {"no mesh (a particle of an effect)", json::object(), engine::MaterialKind::Lit, false},
    };
    for (const Case& c : cases) {
        engine::GameObject& o = scene().createObject(c.what);
        o.data() = c.data;
        DrawItem item;
        item.object = &o;
        // The kind is read from the item's material, not from the object's data, which is why no
        // case has a material entry.
        item.material.kind = c.kind;
        EXPECT_EQ(GlDrawBatches::castsShadow(item), c.casts) << c.what;
    }
    // A default item has a null object, which must give false and not be dereferenced.
    EXPECT_FALSE(GlDrawBatches::castsShadow(DrawItem{})) << "no object";
}

class GlDrawBatchesRenderTest : public testsupport::WindowFixture {};

TEST_F(GlDrawBatchesRenderTest, ItemsOfOneMeshShareABatchWithTheirCastersFirst) {
    engine::GameObject& caster = scene().createObject("caster");
    caster.data() = {{"mesh", {{"type", "box"}}}};
    engine::GameObject& receiver = scene().createObject("receiver");
    receiver.data() = {{"mesh", {{"type", "box"}, {"castShadows", false}}}};
    // x doubles as the item's identity: it goes into the translation column of the matrix and,
    // divided by ten, into the red channel. A record can then be traced to its item, and a
    // placement paired with another item's colour shows up.
    auto item = [](const engine::GameObject& o, engine::MeshShape shape, float x) {
        DrawItem d;
        d.object = &o;
        // The shape and size together pick the mesh, so with one size for all, items share a mesh
        // exactly when their shapes match. The object only settles whether the item casts, so one
        // object can serve boxes and spheres alike.
        d.mesh = {shape, glm::vec3(1.0f)};
        d.material.color = glm::vec4(x / 10.0f, 0, 0, 1);
        d.model[3] = glm::vec4(x, 0, 0, 1);
        return d;
    };
    using S = engine::MeshShape;
    // Shapes alternate, so grouping cannot come from the input order, and the first box is the
    // receiver, so 1, 3, 5 has to become 3, 5, 1.
    const std::vector<DrawItem> opaque = {item(receiver, S::Box, 1), item(caster, S::Sphere, 2),
                                          item(caster, S::Box, 3), item(receiver, S::Sphere, 4),
                                          item(caster, S::Box, 5)};
    // Blending depends on drawing order, so these two stay separate although they share a mesh
    // that opaque items would be batched by.
    const std::vector<DrawItem> transparent = {item(caster, S::Box, 6), item(caster, S::Box, 7)};
    // Batches hold pointers to this cache's meshes. Declared before them, it is destroyed after
    // them.
    engine::GlMeshCache meshes;
    auto batches = GlDrawBatches::create();
    batches->build(meshes, opaque, transparent);

    ASSERT_EQ(batches->opaque().size(), 2u);
    EXPECT_EQ(batches->transparent().size(), 2u) << "one by one, in their order";
    EXPECT_EQ(batches->drawCalls(), 2u + 4u);
    // Items 2, 3 and 5 count. Items 6 and 7 use the casting object too, but transparent items add
    // no bounds.
    EXPECT_EQ(batches->casterBounds().size(), 3u);
    const auto& records = batches->records();
    // Five opaque and two transparent items share one array. The size is asserted because the
    // loops below index into it.
    ASSERT_EQ(records.size(), 7u);
    for (const GlDrawBatches::Batch& b : batches->opaque()) {
        // Asking the cache again for the same shape and size returns the same mesh, so its address
        // tells which batch this is and the order of the two batches does not matter.
        const bool boxes = b.mesh == &meshes.mesh({S::Box, glm::vec3(1.0f)});
        EXPECT_EQ(b.count, boxes ? 3u : 2u);
        EXPECT_EQ(b.casters, boxes ? 2u : 1u);
        // Casters first, each in its item's order; the receiver last.
        std::vector<float> xs;
        // A batch is the range from first up to first + count in the shared records, with its
        // casters in the leading part.
        for (uint32_t i = b.first; i < b.first + b.count; ++i) {
            xs.push_back(records[i].model[3].x);
            EXPECT_FLOAT_EQ(records[i].color.r, records[i].model[3].x / 10.0f)
                << "colour and placement together";
        }
        EXPECT_EQ(xs, boxes ? std::vector<float>({3, 5, 1}) : std::vector<float>({2, 4}));
    }
    EXPECT_EQ(records[batches->transparent()[0].first].model[3].x, 6.0f);
    EXPECT_EQ(records[batches->transparent()[1].first].model[3].x, 7.0f);

    // What the GPU holds is what the records say.
    std::vector<engine::InstanceData> uploaded(records.size());
    glBindBuffer(GL_ARRAY_BUFFER, batches->buffer());
    // Copies raw bytes back into the same struct, so the size has to be the record count times the
    // size of one InstanceData.
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(uploaded.size() * sizeof(engine::InstanceData)),
                       uploaded.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(uploaded[i].model, records[i].model) << i;

    // Building again with nothing on the same object must replace the earlier result, so that no
    // batch or caster of the previous frame lingers.
    batches->build(meshes, {}, {});
    EXPECT_TRUE(batches->opaque().empty());
    EXPECT_TRUE(batches->casterBounds().empty());
}

} // namespace
