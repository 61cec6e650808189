/*
 * Parses a mesh description from JSON and builds its vertices and triangle indices on the CPU.
 * parse() turns the type and size into a MeshDef, and build() picks a generator for it. Round
 * shapes are outlines swept around the Y axis, closed with discs where they have flat ends, and
 * then stretched to size by applyScale(). The generators append to the same vertex and index
 * arrays, and their triangles run counterclockwise seen from outside.
 */
#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
constexpr int kSegments = 32; // around the Y axis
constexpr int kRings = 16;    // from pole to pole of a sphere

// The type test comes first because get<float>() throws on a value such as a string. Zero fails
// the test as well.
bool positive(const nlohmann::json& v) {
    return v.is_number() && v.get<float>() > 0.0f;
}
} // namespace

std::optional<MeshDef> PrimitiveMesh::parse(const nlohmann::json& json, std::string* error) {
    // The message is stored only if the caller passed a place for it; the result is empty either
    // way.
    auto fail = [&](std::string message) -> std::optional<MeshDef> {
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    if (!json.is_object())
        return fail("mesh is not an object");
    MeshDef def;
    auto type = json.find("type");
    if (type == json.end() || !type->is_string())
        return fail("mesh has no \"type\"");
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "box")
        def.shape = MeshShape::Box;
    else if (name == "sphere")
        def.shape = MeshShape::Sphere;
    else if (name == "cylinder")
        def.shape = MeshShape::Cylinder;
    else if (name == "cone")
        def.shape = MeshShape::Cone;
    else if (name == "capsule")
        def.shape = MeshShape::Capsule;
    else if (name == "plane")
        def.shape = MeshShape::Plane;
    else
        return fail("unknown mesh type \"" + name + "\"");

    // Plane and capsule have default sizes of their own, which hold only when the JSON has no
    // "size".
    if (def.shape == MeshShape::Plane)
        def.size = glm::vec3(10.0f, 0.0f, 10.0f);
    if (def.shape == MeshShape::Capsule)
        def.size = glm::vec3(1.0f, 2.0f, 1.0f);
    auto size = json.find("size");
    if (size == json.end())
        return def;
    if (positive(*size)) {
        float s = size->get<float>();
        // A plane stays at height 0. For a capsule one number makes width and height equal, which
        // leaves no straight part: build() then yields a sphere.
        def.size = def.shape == MeshShape::Plane ? glm::vec3(s, 0.0f, s) : glm::vec3(s);
        return def;
    }
    if (!size->is_array() || size->empty() || size->size() > 3 ||
        !std::all_of(size->begin(), size->end(), positive))
        return fail("mesh \"size\" must be a positive number or 1 to 3 positive numbers");
    const auto& s = *size;
    if (def.shape == MeshShape::Plane) {
        float x = s[0].get<float>();
        // A plane takes its depth from the last number: [4] is 4 × 4, [4, 6] is 4 × 6, and [4, 1,
        // 6] is also 4 × 6 with the middle number ignored.
        float z = s.size() == 1 ? x : s[s.size() == 3 ? 2 : 1].get<float>();
        def.size = glm::vec3(x, 0.0f, z);
    } else if (s.size() == 1) {
        def.size = glm::vec3(s[0].get<float>());
    } else if (s.size() == 2) {
        // Two numbers are width and height, with the width used for depth too: [2, 5] becomes 2 ×
        // 5 × 2.
        def.size = glm::vec3(s[0].get<float>(), s[1].get<float>(), s[0].get<float>());
    } else {
        def.size = glm::vec3(s[0].get<float>(), s[1].get<float>(), s[2].get<float>());
    }
    return def;
}

PrimitiveMesh PrimitiveMesh::build(const MeshDef& def) {
    PrimitiveMesh mesh;
    const glm::vec3 size = def.size;
    switch (def.shape) {
    case MeshShape::Box:
        mesh.makeBox(size);
        break;
    case MeshShape::Sphere: {
        std::vector<glm::vec2> profile, normals;
        for (int i = 0; i <= kRings; ++i) {
            // Runs from -90 to +90 degrees, so the outline goes from the bottom pole (i = 0) over
            // the equator (i = 8) to the top. makeLathe() needs this upward order for its
            // triangles to face outward.
            float a = -glm::half_pi<float>() + glm::pi<float>() * float(i) / float(kRings);
            glm::vec2 n(std::cos(a), std::sin(a));
            // A radius of 0.5 makes the full extent 1, so scaling by the size gives that size
            // exactly.
            profile.push_back(n * 0.5f);
            normals.push_back(n);
        }
        mesh.makeLathe(profile, normals, kSegments);
        mesh.applyScale(size);
        break;
    }
    case MeshShape::Cylinder:
        // The wall and the discs have separate vertices along the rim, because the normal turns
        // sharply there and shared ones could hold only one direction.
        mesh.makeLathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}}, kSegments);
        mesh.makeDisc(0.5f, -0.5f, false, kSegments);
        mesh.makeDisc(0.5f, 0.5f, true, kSegments);
        mesh.applyScale(size);
        break;
    case MeshShape::Cone: {
        // Side slope of a cone of radius 0.5 and height 1: the normal leans up by r/h.
        glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
        // The tip is a row of radius 0: its vertices share one position, but each column keeps its
        // own normal, so the shading still runs round the cone.
        mesh.makeLathe({{0.5f, -0.5f}, {0.0f, 0.5f}}, {n, n}, kSegments);
        mesh.makeDisc(0.5f, -0.5f, false, kSegments);
        mesh.applyScale(size);
        break;
    }
    case MeshShape::Capsule: {
        // Built at its real radius so that the caps stay round; only x/z may then be stretched.
        float radius = 0.5f * size.x;
        // Half the straight part's length: a size of 1 × 2 × 1 gives radius 0.5 and half 0.5, so
        // the caps are centred at y = -0.5 and 0.5. A height below the width gives 0, and the mesh
        // is then as tall as it is wide.
        float half = std::max(0.0f, 0.5f * size.y - radius);
        std::vector<glm::vec2> profile, normals;
        const int capRings = kRings / 2;
        for (int i = 0; i <= capRings; ++i) {
            // The bottom cap climbs from -90 to 0 degrees. Its last row and the top cap's first
            // row, both at 0 degrees, bound the straight wall.
            float a = -glm::half_pi<float>() + glm::half_pi<float>() * float(i) / float(capRings);
            glm::vec2 n(std::cos(a), std::sin(a));
            profile.push_back(n * radius + glm::vec2(0.0f, -half));
            normals.push_back(n);
        }
        // Without a straight part the top cap starts one ring up, not on the bottom's last ring.
        for (int i = half > 0.0f ? 0 : 1; i <= capRings; ++i) {
            float a = glm::half_pi<float>() * float(i) / float(capRings);
            glm::vec2 n(std::cos(a), std::sin(a));
            profile.push_back(n * radius + glm::vec2(0.0f, half));
            normals.push_back(n);
        }
        mesh.makeLathe(profile, normals, kSegments);
        // The radius came from x, so only z still needs stretching: a size of 1 × 2 × 3 scales z
        // by 3. The test avoids dividing by zero.
        mesh.applyScale(glm::vec3(1.0f, 1.0f, size.x > 0.0f ? size.z / size.x : 1.0f));
        break;
    }
    case MeshShape::Plane:
        // The depth travels as the y of the vec2, and makePlane() reads it back as z.
        mesh.makePlane(glm::vec2(size.x, size.z));
        break;
    }
    return mesh;
}

// Starts from the first vertex, as starting from zero would pull the origin into the bounds. A
// mesh without vertices gives zero.
glm::vec3 PrimitiveMesh::boundsMin() const {
    glm::vec3 m(0.0f);
    if (!vertices_.empty())
        m = vertices_.front().position;
    for (const auto& v : vertices_)
        m = glm::min(m, v.position);
    return m;
}

glm::vec3 PrimitiveMesh::boundsMax() const {
    glm::vec3 m(0.0f);
    if (!vertices_.empty())
        m = vertices_.front().position;
    for (const auto& v : vertices_)
        m = glm::max(m, v.position);
    return m;
}

void PrimitiveMesh::addVertex(glm::vec3 position, glm::vec3 normal) {
    vertices_.push_back({position, normal});
}

void PrimitiveMesh::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void PrimitiveMesh::makeBox(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes u, v with cross(u, v) == normal.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        // Each face gets four vertices of its own so that its normal stays flat: 24 vertices and
        // 36 indices for the box.
        const auto base = static_cast<uint32_t>(vertices_.size());
        // The products are per component: for a size of 2 × 4 × 6 the +X face is centred at (1, 0,
        // 0) and reaches 2 along y and 3 along z.
        const glm::vec3 c = f.n * h;
        const glm::vec3 u = f.u * h, v = f.v * h;
        addVertex(c - u - v, f.n);
        addVertex(c + u - v, f.n);
        addVertex(c + u + v, f.n);
        addVertex(c - u + v, f.n);
        addTriangle(base, base + 1, base + 2);
        addTriangle(base, base + 2, base + 3);
    }
}

// Sweeps an outline around the Y axis. In a profile point x is the distance from the axis and y
// the height; `normals` must have an entry for each profile point, in the same plane. Points must
// run from bottom to top.
void PrimitiveMesh::makeLathe(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
                              int segments) {
    // Indices count from the vertices already present, so a lathe can be added to a mesh that has
    // other parts.
    const auto base = static_cast<uint32_t>(vertices_.size());
    const auto rows = static_cast<uint32_t>(profile.size());
    const auto cols = static_cast<uint32_t>(segments + 1); // the seam repeats the first column
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t s = 0; s < cols; ++s) {
            float a = glm::two_pi<float>() * float(s) / float(segments);
            // Angle runs from +X towards +Z.
            glm::vec3 radial(std::cos(a), 0.0f, std::sin(a));
            addVertex(radial * profile[r].x + glm::vec3(0, profile[r].y, 0),
                      glm::normalize(radial * normals[r].x + glm::vec3(0, normals[r].y, 0)));
        }
    }
    // Written as r + 1 < rows because the counts are unsigned: rows - 1 would wrap round for an
    // empty profile.
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            uint32_t a = base + r * cols + s, b = a + 1, c = a + cols, d = c + 1;
            // Going up (c) and around (+X -> +Z, b): cross(up, around) points outward.
            if (profile[r].x > 1e-6f)
                addTriangle(a, c, b);
            // Where a row has radius 0, its points coincide and one triangle of the quad has no
            // area, so it is left out. A sphere thus gets one triangle per segment at each pole
            // and two elsewhere.
            if (profile[r + 1].x > 1e-6f)
                addTriangle(b, c, d);
        }
    }
}

// A fan around a centre vertex. The rim repeats its first point at the end, so 32 segments take 34
// vertices, and the last triangle needs no wrap-around of indices.
void PrimitiveMesh::makeDisc(float radius, float y, bool facingUp, int segments) {
    const glm::vec3 n(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<uint32_t>(vertices_.size());
    addVertex({0.0f, y, 0.0f}, n);
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * float(s) / float(segments);
        addVertex({std::cos(a) * radius, y, std::sin(a) * radius}, n);
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
        // cross(a - centre, b - centre) points -Y for the angle running +X -> +Z.
        if (facingUp)
            addTriangle(centre, b, a);
        else
            addTriangle(centre, a, b);
    }
}

// Uses the fixed indices 0 to 3, so it must be called on a mesh that has no vertices yet. The
// triangles face up only.
void PrimitiveMesh::makePlane(glm::vec2 size) {
    const glm::vec3 n(0.0f, 1.0f, 0.0f);
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    addVertex({-hx, 0, -hz}, n);
    addVertex({hx, 0, -hz}, n);
    addVertex({hx, 0, hz}, n);
    addVertex({-hx, 0, hz}, n);
    // cross(+Z, +X) = +Y.
    addTriangle(0, 3, 2);
    addTriangle(0, 2, 1);
}

void PrimitiveMesh::applyScale(glm::vec3 scale) {
    // Normals scale by the inverse, or they would stop being perpendicular to a stretched surface.
    // A cone made twice as tall turns its normal from (1, 0.5) towards (1, 0.25), which is r/h for
    // radius 0.5 and height 2. An axis scaled by 0 uses 1 to avoid an infinite factor.
    const glm::vec3 inv(scale.x != 0.0f ? 1.0f / scale.x : 1.0f, scale.y != 0.0f ? 1.0f / scale.y : 1.0f,
                        scale.z != 0.0f ? 1.0f / scale.z : 1.0f);
    for (auto& v : vertices_) {
        v.position *= scale;
        v.normal = glm::normalize(v.normal * inv);
    }
}

} // namespace engine
