#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

glm::vec3 readVec3(const nlohmann::json& j, const char* member) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw std::invalid_argument(std::string("collider \"") + member + "\" must be [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

float readPositive(const nlohmann::json& j, const char* member) {
    if (!j.is_number() || !(j.get<float>() > 0.0f))
        throw std::invalid_argument(std::string("collider \"") + member + "\" must be a positive number");
    return j.get<float>();
}

} // namespace

Collider::~Collider() {
    PhysicsWorld::behavioursChanged();
}

void Collider::onEnable() {
    PhysicsWorld::behavioursChanged();
}

void Collider::onDisable() {
    PhysicsWorld::behavioursChanged();
}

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

void Collider::load(const nlohmann::json& props) {
    ColliderDef d;
    if (auto it = props.find("type"); it != props.end()) {
        if (!it->is_string())
            throw std::invalid_argument("collider \"type\" must be a string");
        d.shape = parseShape(it->get<std::string>());
    }
    if (auto it = props.find("center"); it != props.end())
        d.center = readVec3(*it, "center");
    if (auto it = props.find("size"); it != props.end()) {
        d.size = readVec3(*it, "size");
        if (!(d.size.x > 0.0f && d.size.y > 0.0f && d.size.z > 0.0f))
            throw std::invalid_argument("collider \"size\" must be positive");
    }
    if (auto it = props.find("radius"); it != props.end())
        d.radius = readPositive(*it, "radius");
    if (auto it = props.find("height"); it != props.end())
        d.height = readPositive(*it, "height");
    if (auto it = props.find("points"); it != props.end()) {
        if (!it->is_array())
            throw std::invalid_argument("collider \"points\" must be a list of [x, y, z]");
        for (const auto& p : *it)
            d.points.push_back(readVec3(p, "points"));
    }
    if (d.shape == ColliderShape::Convex && d.points.size() < 4)
        throw std::invalid_argument("a convex collider needs at least 4 points");
    if (auto it = props.find("isTrigger"); it != props.end()) {
        if (!it->is_boolean())
            throw std::invalid_argument("collider \"isTrigger\" must be true or false");
        d.isTrigger = it->get<bool>();
    }
    if (auto it = props.find("enabled"); it != props.end() && it->is_boolean())
        setEnabled(it->get<bool>());
    setDef(std::move(d));
}

Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& b : o->behaviours())
            if (b->enabled() && !b->isDestroyed())
                if (auto* rb = dynamic_cast<Rigidbody*>(b.get()))
                    return rb;
    return nullptr;
}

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
