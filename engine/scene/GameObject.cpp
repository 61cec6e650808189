/*
 * Keeps an object's place in the scene tree and its effective active state, and hands its
 * behaviours to the scene. setActive and setParent both end in updateActiveInHierarchy, which
 * carries a change down the subtree and has the scene run the hooks. Hooks may alter the tree
 * meanwhile, so flags and links are stored before they run.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), transform_(*this, parent_), name_(std::move(name)) {}

GameObject::~GameObject() {
    *alive_ = false;
    // Cleared here rather than with the members: data_ and alive_ are declared after behaviours_,
    // so they would be gone before the behaviours' destructors ran.
    behaviours_.clear();
}

void GameObject::setLayer(int layer) {
    assert(layer >= 0 && layer < Layers::kCount && "layer out of range");
    if (layer >= 0 && layer < Layers::kCount)
        layer_ = layer;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_)
        return;
    activeSelf_ = active;
    Scene::WalkGuard guard(*scene_);
    updateActiveInHierarchy();
}

void GameObject::updateActiveInHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged state ends the descent: below an activated parent, a child with activeSelf_
    // false stays inactive and its own children are not visited.
    if (now == activeInHierarchy_ || destroyed_)
        return;
    activeInHierarchy_ = now;
    if (now)
        scene_->objectActivated(*this);
    else
        scene_->objectDeactivated(*this);
    // A copy: hooks may reparent children.
    std::vector<GameObject*> children = children_;
    // A child that a hook moved away is skipped; its setParent has already brought it up to date.
    for (GameObject* c : children)
        if (c->parent_ == this)
            c->updateActiveInHierarchy();
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || destroyed_)
        return;
    // Climbing from the new parent finds a cycle: with A over B over C, moving A under C meets C,
    // B, then A and is refused.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            logf("setParent: \"{}\" cannot be placed inside its own subtree", name_);
            return;
        }
    }
    if (parent && parent->destroyed_) {
        logf("setParent: the new parent of \"{}\" is destroyed", name_);
        return;
    }
    // Read before the links change, since world values depend on the old parent chain.
    glm::vec3 worldPos = transform_.position();
    glm::quat worldRot = transform_.rotation();
    glm::vec3 worldScale = transform_.lossyScale();

    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    transform_.markStale();

    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        glm::vec3 local;
        // A world scale of 6 under a parent scale of 2 gives a local 3; an axis the parent
        // flattens to zero gets 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i)
            local[i] = std::fabs(parentScale[i]) > 1e-12f ? worldScale[i] / parentScale[i] : 0.0f;
        transform_.setLocalScale(local);
    }
    if (parent_ && parent_->destroyRequested_)
        scene_->markDestroyRequested(*this);
    Scene::WalkGuard guard(*scene_);
    updateActiveInHierarchy();
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (GameObject* c : children_)
        if (!c->isDestroyed() && c->name_ == name)
            return c;
    return nullptr;
}

// Follows the first live child of each name without backtracking. Empty parts are skipped, so
// "/win//btn" equals "win/btn", and "" or "/" gives null.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty())
            continue;
        at = at->findChild(part);
        if (!at)
            return nullptr;
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject& GameObject::root() {
    GameObject* at = this;
    while (at->parent_)
        at = at->parent_;
    return *at;
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const GameObject* p = parent_; p; p = p->parent_)
        out = p->name_ + "/" + out;
    return out;
}

Behaviour& GameObject::attachBehaviour(std::unique_ptr<Behaviour> behaviour) {
    assert(behaviour && !behaviour->owner_);
    Behaviour& ref = *behaviour;
    ref.owner_ = this;
    behaviours_.push_back(std::move(behaviour));
    if (destroyed_) {
        // Goes with the object's memory; never called.
        logf("addBehaviour: \"{}\" is destroyed", name_);
        return ref;
    }
    scene_->registerBehaviour(ref);
    Scene::WalkGuard guard(*scene_);
    scene_->activateBehaviour(ref);
    return ref;
}

bool GameObject::keptOnLoad() const {
    const GameObject* at = this;
    while (at->parent_)
        at = at->parent_;
    return at->keepOnLoad_;
}

} // namespace engine
