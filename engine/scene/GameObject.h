// A scene object: a named node of the scene tree with a Transform, a tag, a layer, an active
// flag, behaviours, and the extra data of the template node it was made from (components such
// as meshes and colliders that other engine parts read). Objects are created and destroyed only
// through their Scene, which owns them; keep an ObjectHandle (handle()) where an object may go
// away before the holder.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject {
public:
    // Use Scene::createObject; the constructor is public only for the scene's container.
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] Scene& scene() const { return *scene_; }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    // 0..31; other values are ignored (a programmer error, asserted in debug builds).
    void setLayer(int layer);

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Calls onEnable/onDisable of the behaviours whose effective state changes (awake() first
    // for those never awoken); deactivation aborts the tasks of the subtree's behaviours.
    void setActive(bool active);

    // --- tree ---
    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
    // Moves this object under `parent` (null: to the root), at the end of its children. With
    // keepWorld the world placement is kept, otherwise the local one. A parent inside this
    // object's own subtree is refused (logged).
    void setParent(GameObject* parent, bool keepWorld = true);
    // The direct child of that name (inactive ones included), or null.
    [[nodiscard]] GameObject* findChild(std::string_view name) const;
    // A descendant by "/" path relative to this object ("win/btnClose"), or null.
    [[nodiscard]] GameObject* find(std::string_view path) const;
    // The top of this object's tree.
    [[nodiscard]] GameObject& root();
    // "parent/child" path from the root, for log lines.
    [[nodiscard]] std::string path() const;

    // --- behaviours ---
    // Adds a behaviour built from `args`. On an active object awake() and onEnable() run before
    // this returns (not while a template is being built: then after the whole tree exists).
    template <typename T, typename... Args>
    T& addBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>, "T must derive from engine::Behaviour");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attachBehaviour(std::move(owned));
        return ref;
    }
    // Adds an already made behaviour (from BehaviourRegistry::create).
    Behaviour& attachBehaviour(std::unique_ptr<Behaviour> behaviour);

    // The first behaviour of type T that is not destroyed, or null.
    template <typename T>
    [[nodiscard]] T* getBehaviour() const {
        for (const auto& b : behaviours_)
            if (!b->isDestroyed())
                if (auto* t = dynamic_cast<T*>(b.get()))
                    return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> getBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_)
            if (!b->isDestroyed())
                if (auto* t = dynamic_cast<T*>(b.get()))
                    out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first; inactive objects only if asked.
    template <typename T>
    [[nodiscard]] T* getBehaviourInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto* t = getBehaviour<T>())
            return t;
        for (GameObject* c : children_)
            if (auto* t = c->getBehaviourInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> getBehavioursInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // --- template data ---
    // The members of the template node this object came from (everything but "children"), or
    // an empty object for objects made in code. Physics and rendering read their parts here.
    [[nodiscard]] const nlohmann::json& data() const { return data_; }
    [[nodiscard]] nlohmann::json& data() { return data_; }

    // --- lifetime ---
    [[nodiscard]] ObjectHandle<GameObject> handle() { return ObjectHandle<GameObject>(this); }
    [[nodiscard]] std::shared_ptr<const bool> lifeToken() const { return alive_; }
    // Destroyed, or destruction requested (its behaviours get no further hooks).
    [[nodiscard]] bool isDestroyed() const { return destroyRequested_ || destroyed_; }
    // Kept across scene loads (set on the root of its tree by Scene::dontDestroyOnLoad).
    [[nodiscard]] bool keptOnLoad() const;

private:
    friend class Scene;
    friend class Transform;

    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (T* t : getBehaviours<T>())
            out.push_back(t);
        for (GameObject* c : children_)
            c->collectInChildren<T>(out, includeInactive);
    }
    void updateActiveInHierarchy();

    Scene* scene_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepOnLoad_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_; // not owned: the scene owns every object
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    nlohmann::json data_ = nlohmann::json::object();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine
