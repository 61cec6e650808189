/*
 * Uploads primitive meshes and points their vertex arrays at per-instance records. mesh() builds
 * on the first request for a shape and size, and later requests find the stored result.
 * bindInstances() has to run before an instanced draw, because the upload enables the instance
 * attributes without giving them a buffer.
 */
#include "engine/render/GlMeshCache.h"

#include <cstdint>
#include <epoxy/gl.h>

namespace engine {
namespace {
// A matrix attribute takes one location per column, so the model fills 2 to 5 and the normal
// matrix 6 to 8. The shaders' inputs must use the same numbers.
constexpr GLuint kModelAttribute = 2;  // four columns
constexpr GLuint kNormalAttribute = 6; // three columns
constexpr GLuint kColorAttribute = 9;
constexpr GLuint kParamsAttribute = 10;

void* offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}
} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
}

const GlMeshCache::GpuMesh& GlMeshCache::mesh(const MeshDef& def) {
    Key key{int(def.shape), def.size.x, def.size.y, def.size.z};
    if (auto it = meshes_.find(key); it != meshes_.end())
        return it->second;
    PrimitiveMesh data = PrimitiveMesh::build(def);
    GpuMesh m;
    m.boundsMin = data.boundsMin();
    m.boundsMax = data.boundsMax();
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices().size() * sizeof(MeshVertex)),
                 data.vertices().data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices().size() * sizeof(uint32_t)),
                 data.indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    // Divisor 1 steps these attributes once per instance instead of once per vertex; the vertex
    // array remembers it.
    for (GLuint a = kModelAttribute; a <= kParamsAttribute; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound here so that a later index buffer bind cannot replace the one this vertex array
    // remembers.
    glBindVertexArray(0);
    m.indexCount = int(data.indices().size());
    // Map nodes do not move on insertion, so references handed out earlier stay valid.
    return meshes_.emplace(key, m).first->second;
}

void GlMeshCache::bindInstances(const GpuMesh& mesh, unsigned buffer, size_t firstInstance) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The start goes into the attribute offsets, so a draw counts its instances from 0: record 3
    // begins at 3 * sizeof(InstanceData).
    const size_t base = firstInstance * sizeof(InstanceData);
    constexpr GLsizei stride = sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                              offset(base + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalAttribute + c, 3, GL_FLOAT, GL_FALSE, stride,
                              offset(base + offsetof(InstanceData, normalMatrix) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(kParamsAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          offset(base + offsetof(InstanceData, params)));
}

} // namespace engine
