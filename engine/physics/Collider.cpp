/*
 * Reads a collider's definition from JSON, keeps it with a version number and finds the body that
 * the collider belongs to. Two kinds of change reach the physics world by different ways:
 * enabling, disabling and destruction call behavioursChanged(), so that the lists of behaviours
 * are made again, while a new definition raises the version, which asks for a new shape. load()
 * works on a copy and hands it to setDef() at the end, so a failed load leaves the collider as it
 * was.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/util/JsonReader.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

// A positive number member; anything else is reported and leaves `out` as it was.
void readPositive(JsonReader& in, const nlohmann::json& props, std::string_view key, const std::string& at,
                  float& out) {
    float value = out;
    in.number(props, key, at, value);
    if (value > 0.0f)
        out = value;
    else
        in.error(JsonReader::child(at, key), "expected a positive number");
}

} // namespace

// The body sync holds plain Collider pointers between steps; without this call its lists would go
// on naming a collider that is gone.
Collider::~Collider() {
    PhysicsWorld::behavioursChanged();
}

void Collider::onEnable() {
    PhysicsWorld::behavioursChanged();
}

void Collider::onDisable() {
    PhysicsWorld::behavioursChanged();
}

// The match is exact, case included, so "Box" throws. load() has its own table of the same names:
// a new shape has to be added to both.
ColliderShape Collider::parseShape(std::string_view name) {
    if (name == "box")
        return ColliderShape::Box;
    if (name == "sphere")
        return ColliderShape::Sphere;
    if (name == "capsule")
        return ColliderShape::Capsule;
    if (name == "cylinder")
        return ColliderShape::Cylinder;
    if (name == "cone")
        return ColliderShape::Cone;
    if (name == "convex")
        return ColliderShape::Convex;
    throw std::invalid_argument("unknown collider type \"" + std::string(name) + "\"");
}

void Collider::load(const nlohmann::json& props, JsonReader& in, const std::string& at) {
    // The members describe one shape together: with any of them malformed, none is taken.
    const size_t problemsBefore = in.errorCount();
    // Starting from the present definition lets members missing from `props` keep their values.
    ColliderDef d = def();
    in.choice(props, "type", at, d.shape,
              {{"box", ColliderShape::Box},
               {"sphere", ColliderShape::Sphere},
               {"capsule", ColliderShape::Capsule},
               {"cylinder", ColliderShape::Cylinder},
               {"cone", ColliderShape::Cone},
               {"convex", ColliderShape::Convex}});
    in.vec3(props, "center", at, d.center);
    if (props.contains("size")) {
        glm::vec3 size = d.size;
        in.vec3(props, "size", at, size);
        if (size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)
            d.size = size;
        else
            in.error(JsonReader::child(at, "size"), "expected positive sizes");
    }
    if (props.contains("radius"))
        readPositive(in, props, "radius", at, d.radius);
    if (props.contains("height"))
        readPositive(in, props, "height", at, d.height);
    if (auto it = props.find("points"); it != props.end()) {
        const std::string pointsAt = JsonReader::child(at, "points");
        if (in.array(*it, pointsAt, "a list of [x, y, z]")) {
            // A given list replaces the earlier points rather than adding to them.
            d.points.clear();
            for (size_t i = 0; i < it->size(); ++i)
                if (auto p = in.vec3((*it)[i], JsonReader::child(pointsAt, i)))
                    d.points.push_back(*p);
        }
    }
    // Tested on the merged result, so it also catches a change of type to convex while fewer than
    // 4 points are held. Four is the least number that can enclose a volume.
    if (d.shape == ColliderShape::Convex && d.points.size() < 4)
        in.error(JsonReader::child(at, "points"), "a convex collider needs at least 4 points");
    in.boolean(props, "isTrigger", at, d.isTrigger);
    // Held in a local until the error check, so that a malformed definition does not switch the
    // collider on or off.
    bool enabledNow = enabled();
    in.boolean(props, "enabled", at, enabledNow);
    // Compared with the count on entry, since the reader may already hold problems from elsewhere:
    // 3 before and 3 after still loads.
    if (in.errorCount() != problemsBefore)
        return;
    if (enabledNow != enabled())
        setEnabled(enabledNow);
    setDef(std::move(d));
}

// Walks from the collider's own object up to the root and takes the first enabled, undestroyed
// Rigidbody. A disabled one is passed over, so the collider then belongs to a body further up, or
// to none.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& b : o->behaviours())
            if (b->enabled() && !b->isDestroyed())
                if (auto* rb = dynamic_cast<Rigidbody*>(b.get()))
                    return rb;
    return nullptr;
}

// Raises the version even when the new definition equals the old one; setIsTrigger() compares
// first and spares that rebuild.
void Collider::setDef(ColliderDef def) {
    def_ = std::move(def);
    ++version_;
}

void Collider::setIsTrigger(bool trigger) {
    if (def_.isTrigger == trigger)
        return;
    def_.isTrigger = trigger;
    ++version_;
}

} // namespace engine
