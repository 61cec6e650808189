// The scene: owns every live scene object (a forest of trees), runs their behaviours' hooks for
// the frame loop, queues messages sent by object name, and owns the task scheduler.
// Objects kept with dontDestroyOnLoad stay in the scene when SceneManager loads another one.
//
// Changing the tree while the scene walks its behaviours (inside a hook or a task) is safe:
// destroy() is queued to the frame's destruction phase; destroyImmediate() finishes the object
// at once (onDisable/onDestroy, handles read null) but its memory is released only in the
// destruction phase, so references held by the running code stay valid; objects created during
// a walk join the walks of the next phase. The containers are only compacted outside walks
// (asserted in debug builds).
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/task/TaskScheduler.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Time;
class Template;
struct TemplateNode;

class Scene {
public:
    // Does not own `time`; it must outlive the scene.
    explicit Scene(const Time& time);
    // Destroys every object (onDisable/onDestroy run).
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects ---
    // A new active object at the origin, under `parent` (kept in local space) or at the root.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Copies a template's tree into the scene under `parent` (null: at the root), keeping the
    // template's local placement. Behaviours are made through BehaviourRegistry and loaded
    // with their properties; awake/onEnable run after the whole tree exists. A behaviour type
    // the registry does not know is logged with its path and skipped (Template validates
    // types when it is loaded, so this only happens for types removed since).
    GameObject& instantiate(const Template& tmpl, GameObject* parent = nullptr);

    // Deferred: the object (and its subtree) gets no further hooks, its behaviours' tasks end
    // at once, and it is destroyed in the frame's destruction phase. Repeated requests are
    // ignored.
    void destroy(GameObject& object);
    void destroy(Behaviour& behaviour);
    // At once: onDisable/onDestroy run before this returns, and handles read null.
    void destroyImmediate(GameObject& object);
    void destroyImmediate(Behaviour& behaviour);
    // Keeps the object's whole tree across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    // --- queries (live objects only: not destroyed, not waiting for destruction) ---
    // With a "/" the name is a path from a root ("Canvas/win/btnClose"); otherwise the first
    // object of that name. Only objects active in the hierarchy are found.
    [[nodiscard]] GameObject* find(std::string_view nameOrPath) const;
    // The first object with the name, active or not.
    [[nodiscard]] GameObject* findByName(std::string_view name, bool includeInactive = false) const;
    [[nodiscard]] GameObject* findWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> roots() const;
    // Every live object, in creation order.
    [[nodiscard]] std::vector<GameObject*> objects() const;
    [[nodiscard]] size_t objectCount() const;
    // How many objects have been made since the scene was; a reader that saw this number knows
    // that no object is newer than what it saw.
    [[nodiscard]] unsigned long long objectsMade() const { return objectsMade_; }

    // Every live behaviour of type T (on active objects unless includeInactive), in the order
    // they were added.
    template <typename T>
    [[nodiscard]] std::vector<T*> findBehaviours(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Behaviour* b : behaviours_) {
            if (!b || b->isDestroyed())
                continue;
            if (!includeInactive && !b->gameObject().activeInHierarchy())
                continue;
            if (auto* t = dynamic_cast<T*>(b))
                out.push_back(t);
        }
        return out;
    }
    template <typename T>
    [[nodiscard]] T* findBehaviour(bool includeInactive = false) const {
        auto all = findBehaviours<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // --- messages ---
    // Queues a message for the behaviours of the first live, active object named `objectName`;
    // delivered at the start of the next frame (Engine::runFrame). Safe from any thread.
    void sendMessage(std::string objectName, std::string method, std::string arg);
    [[nodiscard]] size_t queuedMessages() const;

    // --- tasks ---
    [[nodiscard]] TaskScheduler& tasks() { return tasks_; }
    // A task owned by the scene: it survives scene loads and ends when it finishes, is
    // stopped, or the scene goes away.
    TaskHandle startTask(Task task);
    // Aborts the scene's own tasks (behaviours' tasks are not touched).
    void stopAllTasks();

    // --- driven by the frame loop (docs/frame-order.md) ---
    void deliverMessages();
    void deliverFocus(bool hasFocus);
    // start() of every active, enabled behaviour that has not started yet.
    void runStarts();
    // The hook of every started, active, enabled behaviour in the order the behaviours were
    // added; fixedUpdate and update run runStarts() first.
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runTasks();
    void runEndOfFrameTasks();
    // Destroys what destroy() queued (repeating while onDestroy hooks queue more), then
    // releases the memory of every object destroyed since the last call.
    void flushDestroyed();
    // Destroys every object not kept on load (a scene being replaced).
    void clearForLoad();
    // Destroys every object and aborts every task (engine shutdown); not inside a walk.
    void destroyAll();
    // For the contact hooks: calls fn for each active, enabled behaviour of the object, with
    // exceptions logged under `hookName`.
    void forEachBehaviour(GameObject& object, const char* hookName,
                          const std::function<void(Behaviour&)>& fn);

    // Inside a walk of behaviours, tasks or messages.
    [[nodiscard]] bool walking() const { return walking_ > 0; }

private:
    friend class GameObject;
    friend class Behaviour;

    struct Message {
        std::string objectName, method, arg;
    };
    struct WalkGuard {
        explicit WalkGuard(Scene& s) : scene(s) { ++scene.walking_; }
        ~WalkGuard() { --scene.walking_; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
        Scene& scene;
    };

    // Behaviour::isActiveAndEnabled() for the walks, inline.
    [[nodiscard]] static bool activeAndEnabled(const Behaviour& b);
    // Calls a hook with exceptions caught and logged with the object's name.
    template <typename Fn>
    void callHook(Behaviour& b, const char* hookName, Fn&& fn);
    // The hook of every started, active, enabled behaviour that overrides it (bit clear).
    template <typename Fn>
    void walkStarted(const char* hookName, unsigned char notOverriddenBit, Fn&& fn);

    void registerBehaviour(Behaviour& b);
    // awake() if it never ran, then onEnable() if enabled; only on objects active in the
    // hierarchy, and after the tree when a template is being built.
    void activateBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void objectActivated(GameObject& o);
    void objectDeactivated(GameObject& o);
    // onDisable/onDestroy of the subtree; handles read null afterwards.
    void finishObject(GameObject& o);
    void finishBehaviour(Behaviour& b);
    // Unlinks a finished object (and its subtree) and moves its memory to the graveyard.
    void releaseObject(GameObject& o);
    void releaseBehaviour(Behaviour& b);
    void markDestroyRequested(GameObject& o);
    GameObject& buildNode(const TemplateNode& node, GameObject* parent, const std::string& source);
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<GameObject>> objects_; // owner of every object; null = released
    std::vector<Behaviour*> behaviours_;               // every behaviour in add order; null = gone
    std::vector<Behaviour*> destroyBehaviourQueue_;
    std::vector<Behaviour*> pendingActivation_; // added while a template was built
    // Destroyed objects and behaviours are kept here until flushDestroyed(), so references
    // held by the code that destroyed them stay valid for the rest of the frame phase.
    std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Behaviour>> graveyardBehaviours_;
    mutable std::mutex messagesMutex_;
    std::vector<Message> messages_;
    TaskScheduler tasks_;
    int walking_ = 0;
    int building_ = 0; // > 0 while instantiate builds a tree
    // A behaviour may have become ready to start since the last start pass: every way to become
    // ready (awoken, enabled, its object made active) goes through activateBehaviour(), which
    // sets it; a start pass clears it first. Without it the pass has nothing to do.
    bool startsPending_ = true;
    unsigned long long objectsMade_ = 0;
};

} // namespace engine
