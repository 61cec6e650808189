// One frame's draw items as instanced batches: the opaque items grouped by mesh (each group one
// draw call; within a group the shadow casters come first, so the shadow pass draws a prefix of
// it; groups and the items in each part near to far, so that the depth test spares the shading
// of hidden surfaces), and the transparent items one by one in the order given (back to front),
// except that particles of one effect that follow each other in that order with the same mesh
// and blending share one batch. The records
// of every item go into one buffer, uploaded once per build(); the scene pass and the shadow pass both read
// it. Which opaque items cast shadows: the "castShadows" flag of their object's mesh data when it is a
// boolean; otherwise every lit one, while unlit ones (a sun in the sky, a glowing eye, effects) cast none. An
// item whose object has no mesh of its own (a particle of an effect) casts none. Needs the GL context current
// when it is made, built and destroyed.
#pragma once

#include "engine/render/GlMeshCache.h"
#include "engine/render/RenderList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GlDrawBatches {
public:
    [[nodiscard]] static std::unique_ptr<GlDrawBatches> create();
    ~GlDrawBatches();
    GlDrawBatches(const GlDrawBatches&) = delete;
    GlDrawBatches& operator=(const GlDrawBatches&) = delete;

    struct Batch {
        const GlMeshCache::GpuMesh* mesh = nullptr;
        uint32_t first = 0;   // index of the first record in the buffer
        uint32_t count = 0;   // records drawn by the scene pass
        uint32_t casters = 0; // the first `casters` of them cast shadows
        float nearest = 0.0f; // the smallest depth of its items (opaque batches are drawn near to far)
        bool additive = false; // transparent batches: adds its light to what lies behind
    };
    // World-space bounds of one shadow caster.
    struct Bounds {
        glm::vec3 min{0.0f}, max{0.0f};
    };

    // Replaces the batches with `opaque` and `transparent` (meshes uploaded through `meshes`).
    void build(GlMeshCache& meshes, const std::vector<DrawItem>& opaque,
               const std::vector<DrawItem>& transparent);

    [[nodiscard]] const std::vector<Batch>& opaque() const { return opaque_; }
    [[nodiscard]] const std::vector<Batch>& transparent() const { return transparent_; }
    [[nodiscard]] const std::vector<Bounds>& casterBounds() const { return casterBounds_; }
    // The records as uploaded (batch.first indexes them).
    [[nodiscard]] const std::vector<InstanceData>& records() const { return records_; }
    [[nodiscard]] unsigned buffer() const { return buffer_; }
    // Draw calls the scene pass makes for these batches (a transparent item takes two, a run of
    // particles one).
    [[nodiscard]] size_t drawCalls() const;

    // Whether an opaque item casts a shadow (see above).
    [[nodiscard]] static bool castsShadow(const DrawItem& item);

private:
    GlDrawBatches() = default;

    unsigned buffer_ = 0;
    size_t capacity_ = 0; // records the buffer holds
    std::vector<InstanceData> records_;
    std::vector<Batch> opaque_;
    std::vector<Batch> transparent_;
    std::vector<Bounds> casterBounds_;
    // Scratch of build(): (mesh, not a caster, item index), sorted.
    struct Order {
        const GlMeshCache::GpuMesh* mesh;
        bool receiverOnly;
        uint32_t item;
    };
    std::vector<Order> order_;
};

} // namespace engine
