#include "engine/render/GlDrawBatches.h"
#include "engine/scene/ComponentData.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

static_assert(sizeof(InstanceData) == 33 * sizeof(float),
              "the shaders read InstanceData as 33 packed floats");

InstanceData recordOf(const DrawItem& item) {
    InstanceData d;
    d.model = item.model;
    d.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    d.color = item.material.color;
    // The pattern as its layer + 1 (0: none) plus 16 times its mode, as the scene shader reads it.
    const float pattern = item.material.pattern == MaterialPattern::None
                              ? 0.0f
                              : float(int(item.material.pattern) + 16 * int(MaterialPatterns::mode(item.material.pattern)));
    d.params = glm::vec4(float(int(item.material.kind)), item.material.shininess, pattern, item.material.tile);
    return d;
}

GlDrawBatches::Bounds worldBounds(const GlMeshCache::GpuMesh& mesh, const glm::mat4& model) {
    // The box of the eight transformed corners of the mesh's own box.
    const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
    const glm::vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    const glm::mat3 linear(model);
    glm::vec3 extent(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(linear[axis]) * half[axis];
    return {centre - extent, centre + extent};
}

} // namespace

std::unique_ptr<GlDrawBatches> GlDrawBatches::create() {
    std::unique_ptr<GlDrawBatches> batches(new GlDrawBatches());
    glGenBuffers(1, &batches->buffer_);
    return batches;
}

GlDrawBatches::~GlDrawBatches() {
    if (buffer_)
        glDeleteBuffers(1, &buffer_);
}

size_t GlDrawBatches::drawCalls() const {
    size_t calls = opaque_.size();
    for (const Batch& b : transparent_)
        calls += b.count > 1 ? 1 : 2;
    return calls;
}

bool GlDrawBatches::castsShadow(const DrawItem& item) {
    if (!item.object)
        return false;
    const nlohmann::json* mesh = ComponentData::find(item.object->data(), "mesh");
    if (!mesh || !mesh->is_object())
        return false;
    if (auto flag = mesh->find("castShadows"); flag != mesh->end() && flag->is_boolean())
        return flag->get<bool>();
    return item.material.kind == MaterialKind::Lit;
}

void GlDrawBatches::build(GlMeshCache& meshes, const std::vector<DrawItem>& opaque,
                          const std::vector<DrawItem>& transparent) {
    records_.clear();
    opaque_.clear();
    transparent_.clear();
    casterBounds_.clear();
    order_.clear();

    for (uint32_t i = 0; i < opaque.size(); ++i)
        order_.push_back({&meshes.mesh(opaque[i].mesh), !castsShadow(opaque[i]), i});
    // By mesh, casters first, each part near to far (so the depth test spares the shading of
    // what lies behind); the item order breaks ties, so that equal frames give equal batches.
    std::sort(order_.begin(), order_.end(), [&opaque](const Order& a, const Order& b) {
        if (a.mesh != b.mesh)
            return std::less<>()(a.mesh, b.mesh);
        if (a.receiverOnly != b.receiverOnly)
            return b.receiverOnly;
        if (opaque[a.item].depth != opaque[b.item].depth)
            return opaque[a.item].depth < opaque[b.item].depth;
        return a.item < b.item;
    });
    for (const Order& o : order_) {
        if (opaque_.empty() || opaque_.back().mesh != o.mesh)
            opaque_.push_back({o.mesh, uint32_t(records_.size()), 0, 0, opaque[o.item].depth});
        Batch& batch = opaque_.back();
        batch.nearest = std::min(batch.nearest, opaque[o.item].depth);
        ++batch.count;
        if (!o.receiverOnly) {
            ++batch.casters;
            casterBounds_.push_back(worldBounds(*o.mesh, opaque[o.item].model));
        }
        records_.push_back(recordOf(opaque[o.item]));
    }
    // The batches near to far as well, by their nearest item.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    const GameObject* lastEffect = nullptr;
    for (const DrawItem& item : transparent) {
        const GlMeshCache::GpuMesh* mesh = &meshes.mesh(item.mesh);
        // Particles (items of one object that is not their mesh's owner) that follow each other
        // in the back-to-front order with one mesh and one blending are one instanced run.
        const bool particle = item.object && !ComponentData::find(item.object->data(), "mesh");
        if (particle && item.object == lastEffect && transparent_.back().mesh == mesh &&
            transparent_.back().additive == item.material.additive) {
            ++transparent_.back().count;
        } else {
            Batch batch{mesh, uint32_t(records_.size()), 1, 0, item.depth};
            batch.additive = item.material.additive;
            transparent_.push_back(batch);
        }
        lastEffect = particle ? item.object : nullptr;
        records_.push_back(recordOf(item));
    }

    if (records_.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizeiptr bytes = GLsizeiptr(records_.size() * sizeof(InstanceData));
    capacity_ = std::max(records_.size(), capacity_);
    // Fresh storage each build (orphaning): the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, records_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace engine
