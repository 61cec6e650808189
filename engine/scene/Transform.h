// The placement of a scene object: local position, rotation and scale relative to its parent,
// with the world placement derived. Conventions: +X right, +Y up, +Z forward, left-handed;
// angles in degrees at the API; Euler angles (x, y, z) compose z first, then x, then y.
// A Transform belongs to its GameObject (one each) and lives exactly as long as it.
//
// The world placement is cached: reading it costs nothing while neither this transform nor an
// ancestor changed. A local change marks the transform and its whole subtree stale (a stale
// transform's descendants are always stale too, so marking stops at the first stale one); a read
// refreshes the chain from the nearest fresh ancestor down, with the same arithmetic as deriving
// it from scratch, so cached and uncached values are bit-identical.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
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
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        markStale();
    }
    [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        markStale();
    }
    [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        markStale();
    }
    [[nodiscard]] glm::vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = fromEuler(degrees);
        markStale();
    }

    // --- world ---
    [[nodiscard]] glm::vec3 position() const { return world().position; }
    void setPosition(const glm::vec3& world);
    [[nodiscard]] glm::quat rotation() const { return world().rotation; }
    void setRotation(const glm::quat& world);
    // setPosition(position) then setRotation(rotation), with the same result, in one pass (the
    // physics world writes every moving body's placement this way after each step).
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    [[nodiscard]] glm::vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }
    // World scale as seen along the object's own axes (exact without skew).
    [[nodiscard]] glm::vec3 lossyScale() const { return world().scale; }
    [[nodiscard]] glm::mat4 localMatrix() const;
    [[nodiscard]] glm::mat4 localToWorldMatrix() const { return worldMatrix(); }
    [[nodiscard]] glm::mat4 worldToLocalMatrix() const { return inverseMatrix(); }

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
    friend class GameObject;

    // Made by GameObject: `ownerParent` is its owner's parent pointer, read to notice when the
    // scene unlinks the object from its parent.
    Transform(GameObject& owner, GameObject* const& ownerParent)
        : owner_(&owner), ownerParent_(&ownerParent) {}

    // The derived world placement. `position` and `scale` are computed on their own (the parent's
    // matrix applied to the local position; the product of the local scales up to the root), not
    // read off the matrix; the matrix and its inverse are made only when asked for.
    struct World {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    // The cached world placement, refreshed first when stale or when the scene moved the object
    // to another parent behind its back (a released subtree's objects all lose their parents).
    [[nodiscard]] const World& world() const {
        if (stale_ || cachedParent_ != *ownerParent_)
            refresh();
        return world_;
    }
    void refresh() const;
    // The world matrix and its inverse, cached with the placement.
    [[nodiscard]] const glm::mat4& worldMatrix() const;
    [[nodiscard]] const glm::mat4& inverseMatrix() const;
    // Marks this transform and every descendant stale; GameObject calls it when the parent changes.
    void markStale();

    // What every read touches comes first, within two cache lines; the matrices after it.
    GameObject* owner_;
    GameObject* const* ownerParent_;
    mutable const GameObject* cachedParent_ = nullptr;
    mutable bool stale_ = true;
    mutable bool matrixFresh_ = false;
    mutable bool inverseFresh_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable World world_;
    mutable glm::mat4 matrix_{1.0f};  // valid when matrixFresh_
    mutable glm::mat4 inverse_{1.0f}; // valid when inverseFresh_
};

} // namespace engine
