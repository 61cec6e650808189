// Triangle meshes generated for the primitive shapes a template can name:
//   {"mesh": {"type": "box"|"sphere"|"cylinder"|"cone"|"capsule"|"plane", "size": ...}}
// Sizes are full extents in metres, centred on the object's origin; cylinders, cones and
// capsules stand along +Y (a cone's tip up), a plane lies in XZ facing +Y. "size" is a number
// (all extents), [d] (all extents), [d, h] (diameter and height; a plane's [x, z]) or [x, y, z].
// Triangles wind so that cross(b - a, c - a) points out of the shape. CPU data only (no GL), so
// headless code and tests can use it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class MeshShape { Box, Sphere, Cylinder, Cone, Capsule, Plane };

struct MeshDef {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    [[nodiscard]] bool operator==(const MeshDef&) const = default;
};

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal; // unit length
};

class PrimitiveMesh {
public:
    // The definition in `json`, or nullopt with `error` set ("unknown mesh type \"x\"").
    [[nodiscard]] static std::optional<MeshDef> parse(const nlohmann::json& json,
                                                      std::string* error = nullptr);
    [[nodiscard]] static PrimitiveMesh build(const MeshDef& def);

    [[nodiscard]] const std::vector<MeshVertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<uint32_t>& indices() const { return indices_; }
    // Axis-aligned bounds of the vertices.
    [[nodiscard]] glm::vec3 boundsMin() const;
    [[nodiscard]] glm::vec3 boundsMax() const;

private:
    void addVertex(glm::vec3 position, glm::vec3 normal);
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A box of full extents `size`.
    void makeBox(glm::vec3 size);
    // A surface of revolution about Y from a profile of (radius, y) points, bottom to top, with
    // per-point outward normals in the (radial, y) plane; scaled by `scale` afterwards.
    void makeLathe(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
                   int segments);
    // Flat discs closing a lathe at height y (facing -Y below, +Y on top).
    void makeDisc(float radius, float y, bool facingUp, int segments);
    void makePlane(glm::vec2 size);
    // Scales positions by `scale` and corrects the normals (inverse scale, renormalised).
    void applyScale(glm::vec3 scale);

    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

} // namespace engine
