// The placement of a scene object: local position, rotation and scale relative to its parent,
// with the world placement derived. Conventions: +X right, +Y up, +Z forward, left-handed;
// angles in degrees at the API; Euler angles (x, y, z) compose z first, then x, then y.
// A Transform belongs to its GameObject (one each) and lives exactly as long as it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    // The parent's transform, or null for a root object.
    [[nodiscard]] Transform* parent() const;
    // Same as GameObject::setParent.
    void setParent(Transform* parent, bool keepWorld = true);
    [[nodiscard]] size_t childCount() const;
    [[nodiscard]] Transform& child(size_t index) const;
    // A descendant by "/" path ("win/btnClose"), inactive ones included; null when missing.
    [[nodiscard]] Transform* find(std::string_view path) const;

    // --- local ---
    [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }
    [[nodiscard]] glm::vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = fromEuler(degrees); }

    // --- world ---
    [[nodiscard]] glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    [[nodiscard]] glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    [[nodiscard]] glm::vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }
    // World scale as seen along the object's own axes (exact without skew).
    [[nodiscard]] glm::vec3 lossyScale() const;
    [[nodiscard]] glm::mat4 localMatrix() const;
    [[nodiscard]] glm::mat4 localToWorldMatrix() const;
    [[nodiscard]] glm::mat4 worldToLocalMatrix() const;

    // World directions of the local axes.
    [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Turns the object so that forward points at `worldTarget`, with up as close to `worldUp`.
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Local point -> world point (position, rotation and scale applied), and back.
    [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    // Directions: rotation only (length kept).
    [[nodiscard]] glm::vec3 transformDirection(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    // Vectors: rotation and scale, no position.
    [[nodiscard]] glm::vec3 transformVector(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 inverseTransformVector(const glm::vec3& world) const;

    // Moves by `delta`, along the local axes (Self) or the world axes (World).
    void translate(const glm::vec3& delta, Space space = Space::Self);
    // Rotates by Euler angles in degrees, about the local axes (Self) or the world axes (World).
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    // Turns the object by `degrees` about the world axis `axis` through the world point `point`:
    // both its position and its rotation change (a zero axis leaves it as it is). The sense is that
    // of rotate() and fromEuler(): +90 about +Y turns +Z into +X.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Euler angles (degrees, each in [0, 360)) <-> rotation, z first, then x, then y.
    [[nodiscard]] static glm::quat fromEuler(const glm::vec3& degrees);
    [[nodiscard]] static glm::vec3 toEuler(const glm::quat& q);

private:
    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

} // namespace engine
