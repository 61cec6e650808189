// A behaviour: game logic attached to a scene object. The engine calls its hooks in the order of
// docs/frame-order.md:
//   awake()       once, when it is added to an object that is active in the hierarchy (or when
//                 the object first becomes active); after a template's whole tree is built
//   onEnable()    whenever it becomes enabled on an active object
//   start()       once, before its first fixedUpdate/update, when first enabled and active
//   fixedUpdate() every fixed step; update() every frame; lateUpdate() every frame after tasks
//   onCollisionEnter/onTriggerEnter   contact starts, after each physics step
//   onDisable()   whenever it stops being enabled on an active object (and before onDestroy)
//   onDestroy()   once, when it or its object is destroyed (only if awake() ran)
// An exception thrown by a hook is logged with the object's name and the frame goes on.
// Behaviours are owned by their GameObject and are neither copyable nor movable.
#pragma once

#include "engine/scene/ObjectHandle.h"
#include "engine/task/Task.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class JsonReader;
class Transform;
class Scene;
// Filled by the physics layer (engine/physics): a contact start, and a collider component.
struct Collision;
class Collider;

class Behaviour {
public:
    Behaviour();
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // --- hooks (all empty by default) ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base versions of the three per-frame hooks are empty and note that the behaviour does
    // not override them, so the scene's walks stop calling them (an override never needs to call
    // the base version).
    virtual void update() { notOverridden_ |= kNoUpdate; }
    virtual void fixedUpdate() { notOverridden_ |= kNoFixedUpdate; }
    virtual void lateUpdate() { notOverridden_ |= kNoLateUpdate; }
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool /*hasFocus*/) {}
    // A message sent by name (Engine::sendMessage). Return true when the method was handled.
    virtual bool onMessage(std::string_view /*method*/, std::string_view /*arg*/) { return false; }
    // Properties from a template or scene file ({"type": "...", ...props}); called before awake().
    // Every malformed property is reported to `in` at its pointer below `at` (the behaviour's
    // object in the file) and keeps its current value; a behaviour whose properties only make
    // sense together keeps all of them when one is malformed. It never throws for one.
    virtual void load(const nlohmann::json& /*props*/, JsonReader& /*in*/, const std::string& /*at*/) {}
    // load() with a reader of its own: the problems found, empty when the properties are good.
    [[nodiscard]] std::vector<std::string> loadProps(const nlohmann::json& props);

    // --- state ---
    [[nodiscard]] bool enabled() const { return enabled_; }
    // Calls onEnable/onDisable when the change matters (the object is active and awake).
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy and not being destroyed.
    [[nodiscard]] bool isActiveAndEnabled() const;
    // Destroyed, or its destruction has been requested (it gets no further hooks).
    [[nodiscard]] bool isDestroyed() const;

    [[nodiscard]] GameObject& gameObject() const;
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;

    // Starts a task owned by this behaviour: it runs at once up to its first wait. It is
    // aborted when the destruction of this behaviour or its object is requested, or when its
    // object stops being active in the hierarchy (disabling the behaviour alone does not stop it). On
    // an inactive object the task is not started (logged) and the handle reads aborted.
    TaskHandle startTask(Task task);
    // Aborts every task this behaviour owns.
    void stopAllTasks();

    // The liveness flag that ObjectHandle/BehaviourRef watch.
    [[nodiscard]] std::shared_ptr<const bool> lifeToken() const { return alive_; }

private:
    friend class GameObject;
    friend class Scene;

    static constexpr unsigned char kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4;

    GameObject* owner_ = nullptr; // set when added; the owner outlives its behaviours
    std::shared_ptr<bool> alive_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable ran without a matching onDisable
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    unsigned char notOverridden_ = 0; // kNo... bits of the hooks whose base version ran
};

} // namespace engine
