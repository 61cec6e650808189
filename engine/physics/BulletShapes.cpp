/*
 * Turns a collider definition and a world scale into a new Bullet shape that the caller owns, and
 * reports the shape's smallest half extent through `inner`. The scale is worked into the
 * dimensions or hull points themselves, and the margin of box, cylinder, cone and hull is then
 * derived from that half extent.
 */
#include "engine/physics/BulletShapes.h"

#include "engine/physics/BulletConvert.h"

#include <algorithm>

namespace engine {

using bullet::toBt;

namespace {

// Box and cylinder margins lie inside the shape; cone and hull margins add to the outside, so
// those get a thinner one to keep their size.
float smallMargin(float smallestHalfExtent) {
    // Capped at 0.04: a half extent of 0.1 gives 0.01, and from 0.4 upwards the cap holds.
    return std::min(0.04f, 0.1f * smallestHalfExtent);
}
float outerMargin(float smallestHalfExtent) {
    return std::min(0.04f, 0.01f * smallestHalfExtent);
}

} // namespace

std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderDef& d, const glm::vec3& s, float& inner) {
    // Round shapes have one radius, so the larger of the two scales counts: radius 0.5 at scale
    // (2, 1, 3) gives 1.5.
    float rxz = d.radius * std::max(s.x, s.z);
    switch (d.shape) {
    case ColliderShape::Box: {
        glm::vec3 half = 0.5f * d.size * s;
        inner = std::min({half.x, half.y, half.z});
        auto shape = std::make_unique<btBoxShape>(toBt(half));
        shape->setMargin(smallMargin(inner));
        return shape;
    }
    case ColliderShape::Sphere: {
        float r = d.radius * std::max({s.x, s.y, s.z});
        inner = r;
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
        // Bullet takes the distance between the cap centres, without the caps: height 2 and radius
        // 0.5 leave 1. Where the caps alone exceed the height, 0 leaves a sphere.
        float h = std::max(0.0f, d.height * s.y - 2.0f * rxz);
        inner = rxz;
        return std::make_unique<btCapsuleShape>(rxz, h);
    }
    case ColliderShape::Cylinder: {
        glm::vec3 half(d.radius * s.x, 0.5f * d.height * s.y, d.radius * s.z);
        inner = std::min({half.x, half.y, half.z});
        auto shape = std::make_unique<btCylinderShape>(toBt(half));
        shape->setMargin(smallMargin(inner));
        return shape;
    }
    case ColliderShape::Cone: {
        float h = d.height * s.y;
        inner = 0.5f * std::min(rxz, h);
        auto shape = std::make_unique<btConeShape>(rxz, h);
        shape->setMargin(outerMargin(inner));
        return shape;
    }
    case ColliderShape::Convex: {
        auto shape = std::make_unique<btConvexHullShape>();
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const auto& p : d.points) {
            glm::vec3 q = p * s;
            // `false` puts off the bounding box, which recalcLocalAabb() then works out once for
            // the whole hull.
            shape->addPoint(toBt(q), false);
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        shape->recalcLocalAabb();
        // Without points, lo and hi still hold their start values and their difference would be a
        // huge negative size.
        glm::vec3 half = d.points.empty() ? glm::vec3(0.01f) : 0.5f * (hi - lo);
        inner = std::max(1e-3f, std::min({half.x, half.y, half.z}));
        shape->setMargin(outerMargin(inner));
        return shape;
    }
    }
    inner = 0.01f;
    return std::make_unique<btSphereShape>(0.01f);
}

} // namespace engine
