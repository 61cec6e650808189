// A collision shape on a scene object, as a behaviour. The physics world gathers every enabled
// collider on an active object at each step: solid colliders join the rigid body of the nearest
// object above them (the object itself included) that has a Rigidbody, as parts of one compound
// shape, or else form a static body of their object; triggers are separate sensor objects that
// follow their object and report onTriggerEnter. Sizes are in the object's local units: the
// shape follows the object's world scale and its placement under the body, re-read every step.
#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder, Cone, Convex };

// The definition of a collider (the JSON of a template's "colliders" entry maps onto it).
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};        // local offset of the shape
    glm::vec3 size{1.0f};          // box: full extents
    float radius = 0.5f;           // sphere, capsule, cylinder, cone
    float height = 2.0f;           // capsule (total, caps included), cylinder, cone; along local Y
    std::vector<glm::vec3> points; // convex: local hull points
    bool isTrigger = false;
};

class Collider final : public Behaviour {
public:
    Collider() = default;
    explicit Collider(ColliderDef def) : def_(std::move(def)) {}
    ~Collider() override;

    // Tell the physics worlds to look for colliders again.
    void onEnable() override;
    void onDisable() override;

    // Reads a collider definition: {"type": "box"|"sphere"|"capsule"|"cylinder"|"cone"|"convex",
    // "center": [x,y,z], "size": [x,y,z], "radius": r, "height": h, "points": [[x,y,z]...],
    // "isTrigger": bool, "enabled": bool}. Throws std::invalid_argument on a malformed member.
    void load(const nlohmann::json& props, JsonReader& in, const std::string& at) override;
    [[nodiscard]] static ColliderShape parseShape(std::string_view name);

    [[nodiscard]] const ColliderDef& def() const { return def_; }
    void setDef(ColliderDef def);
    [[nodiscard]] bool isTrigger() const { return def_.isTrigger; }
    void setIsTrigger(bool trigger);
    // The body this collider is part of: the nearest enabled Rigidbody on its object or above
    // it, or null for a static collider.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    // Grows with every change of the definition, so the world knows to rebuild the shape.
    [[nodiscard]] unsigned version() const { return version_; }

private:
    ColliderDef def_;
    unsigned version_ = 0;
};

} // namespace engine
