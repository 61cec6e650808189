// The GPU side of the primitive meshes: one vertex array per shape and size, built on first use
// and kept while the cache lives. Every vertex array reads the mesh's positions (attribute 0) and
// normals (1) and, once bindInstances() has pointed it at a buffer, one InstanceData record per
// instance (attributes 2 to 10), so any number of copies of a mesh draw with one call.
// Needs the GL context current when it is used and destroyed (GlRenderer sees to it).
#pragma once

#include "engine/render/PrimitiveMesh.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <map>
#include <tuple>

namespace engine {

// One drawn copy of a mesh, as the shaders read it per instance.
struct InstanceData {
    glm::mat4 model{1.0f};     // local -> world (attributes 2..5)
    glm::mat3 normalMatrix{1}; // inverse transpose of the model's linear part (6..8)
    glm::vec4 color{1.0f};     // straight RGBA (9)
    glm::vec4 params{0.0f};    // material kind (MaterialKind as a number), shininess, pattern
                               // (MaterialPattern + 16 x its PatternMode; 0 none), tile (10)
};

class GlMeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f}; // of the vertices, in the mesh's own space
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh of `def`, uploaded on first use. The reference stays valid while the cache lives.
    const GpuMesh& mesh(const MeshDef& def);
    // Binds the mesh's vertex array and points its instance attributes at `buffer`, starting at
    // record `firstInstance` (an array of InstanceData). Leaves the vertex array bound.
    static void bindInstances(const GpuMesh& mesh, unsigned buffer, size_t firstInstance);

    [[nodiscard]] size_t size() const { return meshes_.size(); }

private:
    using Key = std::tuple<int, float, float, float>;
    std::map<Key, GpuMesh> meshes_;
};

} // namespace engine
