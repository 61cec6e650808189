/*
 * Measures how much of the screen a rack's goals take up. The object tree is walked depth first;
 * each goal becomes a local box whose eight corners are projected through the camera and merged
 * into one pixel extent. Only after the walk is that extent divided by the viewport, so a single
 * corner at or behind the camera can still void the whole result.
 */
#include "game/autoplay/RackFraming.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string_view>

namespace Tankorb {
namespace {

constexpr float kBareHalfSize = 0.05f; // a goal without a collider

// The local box (centre, half extents) of the object's first collider.
void localBox(const engine::GameObject& goal, glm::vec3& centre, glm::vec3& half) {
    const engine::Collider* collider = goal.getBehaviour<engine::Collider>();
    if (!collider) {
        centre = glm::vec3(0.0f);
        half = glm::vec3(kBareHalfSize);
        return;
    }
    const engine::ColliderDef& d = collider->def();
    centre = d.center;
    switch (d.shape) {
    case engine::ColliderShape::Box:
        half = 0.5f * d.size;
        break;
    case engine::ColliderShape::Sphere:
        half = glm::vec3(d.radius);
        break;
    case engine::ColliderShape::Convex: {
        // The points are relative to the collider's centre. Seeding from the first point keeps the
        // origin out of the bounds when the hull lies to one side of it; with no points the box
        // shrinks to the centre itself.
        glm::vec3 lo(0.0f), hi(0.0f);
        if (!d.points.empty())
            lo = hi = d.points.front();
        for (const glm::vec3& p : d.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        centre += 0.5f * (lo + hi);
        half = 0.5f * (hi - lo);
        break;
    }
    default: // capsule, cylinder, cone: upright along local Y
        half = glm::vec3(d.radius, 0.5f * d.height, d.radius);
        break;
    }
}

// The lo and hi values mean nothing until `any` is set.
struct Extent {
    bool any = false;
    bool behind = false;
    glm::vec2 lo{0.0f}, hi{0.0f}; // screen pixels, origin bottom left
};

void collect(const engine::GameObject& node, const engine::Camera& camera, Extent& out) {
    if (std::string_view(node.tag()).starts_with("kwib_goal")) {
        glm::vec3 centre, half;
        localBox(node, centre, half);
        const glm::mat4 world = node.transform().localToWorldMatrix();
        // The three bits of `corner` pick the signs: 5 is binary 101, so +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local = centre + half * glm::vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                              corner & 4 ? 1.0f : -1.0f);
            const glm::vec3 s = camera.worldToScreenPoint(glm::vec3(world * glm::vec4(local, 1.0f)));
            if (s.z <= 0.0f)
                out.behind = true;
            const glm::vec2 p(s.x, s.y);
            // The first corner replaces the zero start value; `any` must be set after both lines,
            // or (0, 0) would be merged in.
            out.lo = out.any ? glm::min(out.lo, p) : p;
            out.hi = out.any ? glm::max(out.hi, p) : p;
            out.any = true;
        }
    }
    // A destroyed child is skipped with its whole subtree.
    for (const engine::GameObject* child : node.children())
        if (!child->isDestroyed())
            collect(*child, camera, out);
}

} // namespace

std::optional<RackFraming::Bounds> RackFraming::Measure(const engine::GameObject& rack,
                                                        const engine::Camera& camera) {
    Extent e;
    collect(rack, camera, e);
    // The viewport test also guards the divisions below.
    if (!e.any || e.behind || camera.viewport.x <= 0.0f || camera.viewport.y <= 0.0f)
        return std::nullopt;
    Bounds b;
    b.left = e.lo.x / camera.viewport.x;
    b.right = e.hi.x / camera.viewport.x;
    // Screen points count from the bottom; the bounds from the top.
    b.top = 1.0f - e.hi.y / camera.viewport.y;
    // With a viewport 1000 pixels high, lo.y = 300 and hi.y = 800 give bottom 0.7 and top 0.2.
    // Nothing is clamped, so goals off the screen give values below 0 or above 1.
    b.bottom = 1.0f - e.lo.y / camera.viewport.y;
    return b;
}

} // namespace Tankorb
