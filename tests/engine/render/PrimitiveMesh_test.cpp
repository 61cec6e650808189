// Primitive meshes: definitions parsed from template JSON, and the generated triangles: the
// extents the size asks for, unit normals pointing out of the shape, and outward winding.
#include "engine/render/PrimitiveMesh.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::MeshDef;
using engine::MeshShape;
using engine::PrimitiveMesh;
using nlohmann::json;

// Drives the two halves of PrimitiveMesh apart from each other: parse, which turns JSON into a
// MeshDef or refuses with a message, and build, which turns a MeshDef into vertices and indices.
// The build tests fill in their MeshDef values by hand, so a parsing failure can't upset them.
// Geometry is judged by measures taken over the whole mesh, such as bounds, edge cross products
// and a volume sum, so the checks don't depend on how finely a shape is divided. The tests walk
// tables of cases, and SCOPED_TRACE names the failing row.
TEST(PrimitiveMeshTest, ParsesTypesAndSizes) {
    struct Case {
        json in;
        MeshShape shape;
        glm::vec3 size;
    };
    // A missing size takes a default that depends on the shape. A single number fills the axes,
    // except that a plane's Y stays 0. With two numbers a cylinder reads width and height, so
    // {0.4, 3} becomes {0.4, 3, 0.4}, while a plane reads X and Z, so {4, 6} becomes {4, 0, 6}.
    const Case cases[] = {
        {{{"type", "box"}}, MeshShape::Box, {1, 1, 1}},
        {{{"type", "box"}, {"size", {1, 2, 3}}}, MeshShape::Box, {1, 2, 3}},
        {{{"type", "sphere"}, {"size", 0.5}}, MeshShape::Sphere, {0.5f, 0.5f, 0.5f}},
        {{{"type", "sphere"}, {"size", {2}}}, MeshShape::Sphere, {2, 2, 2}},
        {{{"type", "cylinder"}, {"size", {0.4, 3}}}, MeshShape::Cylinder, {0.4f, 3, 0.4f}},
        {{{"type", "cone"}, {"size", {1, 2, 0.5}}}, MeshShape::Cone, {1, 2, 0.5f}},
        {{{"type", "capsule"}}, MeshShape::Capsule, {1, 2, 1}},
        {{{"type", "plane"}}, MeshShape::Plane, {10, 0, 10}},
        {{{"type", "plane"}, {"size", {4, 6}}}, MeshShape::Plane, {4, 0, 6}},
        {{{"type", "plane"}, {"size", 3}}, MeshShape::Plane, {3, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.dump());
        std::string error;
        auto def = PrimitiveMesh::parse(c.in, &error);
        // An assert, because the lines below dereference the result.
        ASSERT_TRUE(def) << error;
        EXPECT_EQ(def->shape, c.shape);
        EXPECT_EQ(def->size, c.size);
    }
}

TEST(PrimitiveMeshTest, RefusesMalformedDefinitions) {
    struct Case {
        json in;
        const char* message;
    };
    // Zero and negative extents, an empty array, too many elements and a string all end in the
    // same "positive" message.
    const Case cases[] = {
        {json::array(), "not an object"},
        {{{"size", 1}}, "no \"type\""},
        {{{"type", "torus"}}, "unknown mesh type \"torus\""},
        {{{"type", "box"}, {"size", {1, -2, 1}}}, "positive"},
        {{{"type", "box"}, {"size", {1, 2, 3, 4}}}, "positive"},
        {{{"type", "box"}, {"size", json::array()}}, "positive"},
        {{{"type", "box"}, {"size", "big"}}, "positive"},
        {{{"type", "box"}, {"size", 0}}, "positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.dump());
        std::string error;
        EXPECT_FALSE(PrimitiveMesh::parse(c.in, &error));
        // Only a fragment has to occur, so the wording around it can change, but a refusal must
        // fill in the error.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(PrimitiveMeshTest, ShapesHaveTheirExtentsOutwardNormalsAndOutwardWinding) {
    struct Case {
        const char* name;
        MeshDef def;
        glm::vec3 min, max;
    };
    // Sizes are full extents, so the bounds lie at half of them: a box 2 high spans -1 to 1. A
    // capsule's height includes its round ends, and it can't be lower than it is wide: {2, 1, 2}
    // still reaches from -1 to 1 in Y, not from -0.5 to 0.5.
    const Case cases[] = {
        {"box", {MeshShape::Box, {1, 2, 3}}, {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
        {"sphere", {MeshShape::Sphere, {2, 2, 2}}, {-1, -1, -1}, {1, 1, 1}},
        {"ellipsoid", {MeshShape::Sphere, {1, 3, 2}}, {-0.5f, -1.5f, -1}, {0.5f, 1.5f, 1}},
        {"cylinder", {MeshShape::Cylinder, {0.5f, 4, 0.5f}}, {-0.25f, -2, -0.25f}, {0.25f, 2, 0.25f}},
        {"cone", {MeshShape::Cone, {2, 1, 2}}, {-1, -0.5f, -1}, {1, 0.5f, 1}},
        {"capsule", {MeshShape::Capsule, {1, 3, 1}}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"short capsule is a sphere", {MeshShape::Capsule, {2, 1, 2}}, {-1, -1, -1}, {1, 1, 1}},
        {"plane", {MeshShape::Plane, {4, 0, 6}}, {-2, 0, -3}, {2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveMesh mesh = PrimitiveMesh::build(c.def);
        ASSERT_FALSE(mesh.indices().empty());
        // The triangle loop reads three indices per step, so a remainder would take it past the
        // end.
        ASSERT_EQ(mesh.indices().size() % 3, 0u);
        const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.min[i], 1e-4f) << "axis " << i;
            EXPECT_NEAR(hi[i], c.max[i], 1e-4f) << "axis " << i;
        }
        const glm::vec3 centre = (lo + hi) * 0.5f;
        const auto& v = mesh.vertices();
        // Counted and compared once per shape, so that a flipped mesh gives one failure with a
        // number instead of one for each vertex.
        int inward = 0, wrongWinding = 0;
        for (const auto& vertex : v) {
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
            // Convex shapes about their centre (a plane's normal is simply +Y).
            if (c.def.shape != MeshShape::Plane && glm::dot(vertex.normal, vertex.position - centre) < -1e-4f)
                ++inward;
        }
        for (size_t t = 0; t < mesh.indices().size(); t += 3) {
            const auto& a = v[mesh.indices()[t]];
            const auto& b = v[mesh.indices()[t + 1]];
            const auto& d = v[mesh.indices()[t + 2]];
            ASSERT_LT(mesh.indices()[t + 2], v.size());
            // The cross product of two edges is perpendicular to the triangle and as long as twice
            // its area, so a length of zero means collapsed corners. Swapping two corners reverses
            // it, which is how the winding shows.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            EXPECT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
            // The sum of the corner normals stands for the outward side of the face, as one
            // corner's normal on a curved shape need not match the flat triangle.
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f)
                ++wrongWinding;
        }
        EXPECT_EQ(inward, 0) << "normals pointing into the shape";
        EXPECT_EQ(wrongWinding, 0) << "triangles winding inward";
        if (c.def.shape == MeshShape::Plane) {
            for (const auto& vertex : v) {
                EXPECT_EQ(vertex.normal, glm::vec3(0, 1, 0));
            }
        }
    }
}

TEST(PrimitiveMeshTest, ClosedShapesEncloseTheirVolume) {
    // The divergence theorem over the triangles gives the enclosed volume: it catches holes,
    // missing caps and faces that wind the wrong way, all of which change the sum.
    struct Case {
        const char* name;
        MeshDef def;
        float volume, tolerance;
    };
    const float pi = 3.14159265f;
    // Worked from the sizes: the cone has radius 1 and height 3, so its volume is pi * 3 / 3 = pi.
    // The capsule is a cylinder 2 high plus a sphere, both of radius 0.5. Flat facets only
    // approximate curved shapes, hence their wider tolerances. The plane is left out because it
    // encloses nothing.
    const Case cases[] = {
        {"box", {MeshShape::Box, {1, 2, 3}}, 6.0f, 1e-4f},
        {"sphere", {MeshShape::Sphere, {2, 2, 2}}, 4.0f / 3.0f * pi, 0.05f},
        {"cylinder", {MeshShape::Cylinder, {2, 1, 2}}, pi, 0.03f},
        {"cone", {MeshShape::Cone, {2, 3, 2}}, pi, 0.03f},
        {"capsule", {MeshShape::Capsule, {1, 3, 1}}, pi * 0.25f * 2.0f + 4.0f / 3.0f * pi * 0.125f, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveMesh mesh = PrimitiveMesh::build(c.def);
        const auto& v = mesh.vertices();
        double volume = 0.0;
        // Each triangle forms a tetrahedron with the origin, whose signed volume is dot(a,
        // cross(b, c)) / 6. A flipped triangle subtracts its share instead of adding it.
        for (size_t t = 0; t < mesh.indices().size(); t += 3)
            volume += glm::dot(v[mesh.indices()[t]].position, glm::cross(v[mesh.indices()[t + 1]].position,
                                                                         v[mesh.indices()[t + 2]].position)) /
                      6.0;
        // The tolerance is a fraction of the volume: 0.05 allows the sphere of about 4.19 to be
        // off by about 0.21.
        EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
    }
}

} // namespace
