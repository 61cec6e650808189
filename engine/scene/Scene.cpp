/*
 * Owns the scene objects and drives their behaviours through frame phases, messages and
 * destruction. Hooks may create, move or destroy objects, so loops work on copied lists or by
 * index, and removal only nulls slots and parks memory in the graveyards until compact() frees it
 * with no walk running. Destruction goes in steps: a request marks a subtree, finishObject runs
 * the last hooks, and releaseObject unlinks it. The fixed-update and update phases first run
 * runStarts, so start() comes before either hook.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/Template.h"
#include "engine/util/JsonReader.h"

#include <algorithm>
#include <cassert>

namespace engine {

Scene::Scene(const Time& time) : time_(time), tasks_(time) {}

Scene::~Scene() {
    destroyAll();
}

void Scene::destroyAll() {
    tasks_.abortAll();
    {
        WalkGuard guard(*this);
        for (GameObject* r : roots())
            finishObject(*r);
        // Objects made by onDestroy hooks go too.
        for (GameObject* r : roots())
            finishObject(*r);
    }
    assert(walking_ == 0 && "destroyAll inside a walk");
    destroyBehaviourQueue_.clear();
    pendingActivation_.clear();
    graveyardBehaviours_.clear();
    // Every object is finished: freeing follows no links between them.
    objects_.clear();
    graveyardObjects_.clear();
    behaviours_.clear();
}

// --- hooks ---

template <typename Fn>
void Scene::callHook(Behaviour& b, const char* hookName, Fn&& fn) {
    // The guard keeps b's memory until the hook returns, even if the hook destroys b. Exceptions
    // stop here, so one failing hook does not cut short the walk that called it.
    WalkGuard guard(*this);
    try {
        fn();
    } catch (const std::exception& e) {
        logf("Exception in {} of \"{}\": {}", hookName, b.owner_ ? b.owner_->name() : "?", e.what());
    } catch (...) {
        logf("Exception in {} of \"{}\": unknown exception", hookName, b.owner_ ? b.owner_->name() : "?");
    }
}

template <typename Fn>
void Scene::walkStarted(const char* hookName, unsigned char notOverriddenBit, Fn&& fn) {
    WalkGuard guard(*this);
    // Behaviours added during the walk are past `count`; removed ones read null.
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // Tested just before the call, as an earlier hook in this walk may have disabled or
        // destroyed b.
        if (!b || !b->started_ || (b->notOverridden_ & notOverriddenBit) || !activeAndEnabled(*b))
            continue;
        callHook(*b, hookName, [&] { fn(*b); });
    }
}

void Scene::registerBehaviour(Behaviour& b) {
    behaviours_.push_back(&b);
}

inline bool Scene::activeAndEnabled(const Behaviour& b) {
    const GameObject* o = b.owner_;
    return o && b.enabled_ && !b.destroyRequested_ && !b.destroyed_ && !o->isDestroyed() &&
           o->activeInHierarchy();
}

// Runs awake() at most once, then onEnable() if b is enabled and has not had it since its last
// onDisable(). awake() also reaches a disabled behaviour, provided its object is active. While a
// template is being built it only queues b for instantiate().
void Scene::activateBehaviour(Behaviour& b) {
    startsPending_ = true;
    if (building_ > 0) {
        pendingActivation_.push_back(&b);
        return;
    }
    if (b.isDestroyed() || !b.owner_->activeInHierarchy())
        return;
    if (!b.awoken_) {
        // Set before the hook, so an awake() that switches its object off and on again is not
        // called a second time.
        b.awoken_ = true;
        callHook(b, "awake", [&] { b.awake(); });
        // awake() may have destroyed or deactivated its object; onEnable() then waits for a later
        // activation, if one comes.
        if (b.isDestroyed() || !b.owner_->activeInHierarchy())
            return;
    }
    if (b.enabled_ && !b.enabledCalled_) {
        b.enabledCalled_ = true;
        callHook(b, "onEnable", [&] { b.onEnable(); });
    }
}

// Pairs with onEnable(): nothing happens unless that was called, and the flag drops first so a
// nested call cannot repeat the hook.
void Scene::disableBehaviour(Behaviour& b) {
    if (!b.enabledCalled_)
        return;
    b.enabledCalled_ = false;
    callHook(b, "onDisable", [&] { b.onDisable(); });
}

void Scene::objectActivated(GameObject& o) {
    std::vector<Behaviour*> list;
    for (auto& b : o.behaviours_)
        list.push_back(b.get());
    for (Behaviour* b : list)
        activateBehaviour(*b);
}

void Scene::objectDeactivated(GameObject& o) {
    std::vector<Behaviour*> list;
    for (auto& b : o.behaviours_)
        list.push_back(b.get());
    for (Behaviour* b : list) {
        // Tasks end when their object stops being active (disabling alone keeps them).
        tasks_.abortOwned(b);
        disableBehaviour(*b);
    }
}

// --- objects ---

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    if (parent && parent->destroyed_) {
        logf("createObject: the parent of \"{}\" is destroyed; made at the root", name);
        parent = nullptr;
    }
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    ++objectsMade_;
    GameObject& o = *objects_.back();
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
        // A child made under a doomed parent is doomed as well and goes with it.
        if (parent->destroyRequested_)
            o.destroyRequested_ = true;
    }
    return o;
}

// Builds a node, then its children, depth-first. instantiate() has raised building_, so attaching
// only queues the behaviours and no awake() sees a half-built tree.
GameObject& Scene::buildNode(const TemplateNode& node, GameObject* parent, const std::string& source) {
    GameObject& o = createObject(node.name, parent);
    o.tag_ = node.tag;
    o.layer_ = node.layer;
    o.activeSelf_ = node.active;
    // Written straight to the flag, without hooks: an active node under an inactive parent keeps
    // activeSelf_ true but is inactive here.
    o.activeInHierarchy_ = node.active && (!parent || parent->activeInHierarchy_);
    o.transform_.setLocalPosition(node.position);
    o.transform_.setLocalEulerAngles(node.rotation);
    o.transform_.setLocalScale(node.scale);
    o.data_ = node.data;
    for (const TemplateBehaviour& tb : node.behaviours) {
        std::unique_ptr<Behaviour> b = BehaviourRegistry::create(tb.type);
        if (!b) {
            logf("{}: {}: unknown behaviour type \"{}\"", source, tb.path, tb.type);
            continue;
        }
        std::vector<std::string> problems;
        JsonReader in(source, problems);
        try {
            // Runs before attaching, so owner_ is still null here and the props are in place by
            // awake(). A load that fails is logged and the behaviour is attached anyway.
            b->load(tb.props, in, tb.path);
        } catch (const std::exception& e) {
            // Loads report through the reader; one that throws anyway is reported the same way.
            in.error(tb.path, e.what());
        }
        for (const std::string& problem : problems)
            log(problem);
        o.attachBehaviour(std::move(b));
    }
    for (const TemplateNode& child : node.children)
        buildNode(child, &o, source);
    return o;
}

GameObject& Scene::instantiate(const Template& tmpl, GameObject* parent) {
    WalkGuard guard(*this);
    // A count, not a flag, so a nested build leaves activation to the outermost one.
    ++building_;
    GameObject& root = buildNode(tmpl.root(), parent, tmpl.source());
    root.name_ = tmpl.name();
    // The count reaches 0 before the hooks run, so an instantiate() called from an awake()
    // activates its own objects before it returns.
    if (--building_ == 0) {
        // awake/onEnable once the whole tree exists, in the order the behaviours were made.
        std::vector<Behaviour*> pending = std::move(pendingActivation_);
        pendingActivation_.clear();
        for (Behaviour* b : pending)
            activateBehaviour(*b);
    }
    return root;
}

// Marks the whole subtree without calling hooks; onDisable() and onDestroy() come with
// finishObject(). It descends even from an object already marked, so children still unmarked are
// reached.
void Scene::markDestroyRequested(GameObject& o) {
    if (!o.destroyRequested_) {
        o.destroyRequested_ = true;
        // No further calls into a doomed object's behaviours: their tasks end now.
        for (auto& b : o.behaviours_)
            tasks_.abortOwned(b.get());
    }
    std::vector<GameObject*> children = o.children_;
    for (GameObject* c : children)
        markDestroyRequested(*c);
}

void Scene::destroy(GameObject& object) {
    if (object.isDestroyed())
        return;
    markDestroyRequested(object);
}

void Scene::destroy(Behaviour& behaviour) {
    if (behaviour.isDestroyed())
        return;
    behaviour.destroyRequested_ = true;
    tasks_.abortOwned(&behaviour);
    // Queued because flushDestroyed() finds marked objects by scanning objects_, but does not scan
    // for marked behaviours.
    destroyBehaviourQueue_.push_back(&behaviour);
}

// Runs the last hooks before returning, but the memory only moves to a graveyard, so a hook may
// destroy the object it runs in. Tests destroyed_ rather than isDestroyed(), so an object already
// requested can still be finished at once.
void Scene::destroyImmediate(GameObject& object) {
    if (object.destroyed_)
        return;
    WalkGuard guard(*this);
    finishObject(object);
    releaseObject(object);
}

void Scene::destroyImmediate(Behaviour& behaviour) {
    if (behaviour.destroyed_)
        return;
    WalkGuard guard(*this);
    finishBehaviour(behaviour);
    releaseBehaviour(behaviour);
}

// The order matters: tasks stop, onDisable() runs if onEnable() had, onDestroy() runs if awake()
// had, and only then do handles read null. A behaviour never awoken gets neither hook.
void Scene::finishBehaviour(Behaviour& b) {
    if (b.destroyed_)
        return;
    b.destroyRequested_ = true; // no hooks from here on but the two below
    tasks_.abortOwned(&b);
    disableBehaviour(b);
    if (b.awoken_)
        callHook(b, "onDestroy", [&] { b.onDestroy(); });
    b.destroyed_ = true;
    *b.alive_ = false;
}

void Scene::finishObject(GameObject& o) {
    if (o.destroyed_)
        return;
    markDestroyRequested(o);
    std::vector<Behaviour*> list;
    for (auto& b : o.behaviours_)
        list.push_back(b.get());
    for (Behaviour* b : list)
        finishBehaviour(*b);
    std::vector<GameObject*> children = o.children_;
    for (GameObject* c : children)
        finishObject(*c);
    // Set after the children are finished, so handles to a parent still work in its children's
    // onDestroy().
    o.destroyed_ = true;
    *o.alive_ = false;
}

void Scene::releaseBehaviour(Behaviour& b) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), &b);
    // Nulled, not erased: running walks hold indexes into behaviours_, and compact() closes the
    // gaps later.
    if (it != behaviours_.end())
        *it = nullptr;
    auto& owned = b.owner_->behaviours_;
    auto own = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &b; });
    if (own != owned.end()) {
        graveyardBehaviours_.push_back(std::move(*own));
        owned.erase(own);
    }
}

void Scene::releaseObject(GameObject& o) {
    for (auto& b : o.behaviours_) {
        auto it = std::find(behaviours_.begin(), behaviours_.end(), b.get());
        if (it != behaviours_.end())
            *it = nullptr;
    }
    std::vector<GameObject*> children = o.children_;
    for (GameObject* c : children)
        releaseObject(*c);
    o.children_.clear();
    if (o.parent_ && !o.parent_->destroyed_)
        std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &o; });
    if (it != objects_.end())
        graveyardObjects_.push_back(std::move(*it)); // slot left null
}

void Scene::dontDestroyOnLoad(GameObject& object) {
    object.root().keepOnLoad_ = true;
}

void Scene::flushDestroyed() {
    assert(walking_ == 0 && "flushDestroyed inside a walk");
    {
        WalkGuard guard(*this);
        // onDestroy hooks may destroy more; a bound keeps a hook that always does from hanging.
        for (int round = 0; round < 16; ++round) {
            bool any = false;
            std::vector<Behaviour*> queued = std::move(destroyBehaviourQueue_);
            destroyBehaviourQueue_.clear();
            for (Behaviour* b : queued) {
                if (b->destroyed_)
                    continue;
                any = true;
                finishBehaviour(*b);
                releaseBehaviour(*b);
            }
            // Creation order: a parent comes before the children made after it.
            for (size_t i = 0; i < objects_.size(); ++i) {
                // The size is read anew on each pass, so objects created by hooks are examined
                // too; slots emptied by releaseObject() read null.
                GameObject* o = objects_[i].get();
                if (!o || o->destroyed_ || !o->destroyRequested_)
                    continue;
                // Destroy from the top of the requested subtree.
                GameObject* top = o;
                // With A, B and C nested and all marked, meeting C first still climbs to A, so a
                // parent's hooks run before its children's.
                while (top->parent_ && top->parent_->destroyRequested_ && !top->parent_->destroyed_)
                    top = top->parent_;
                any = true;
                finishObject(*top);
                releaseObject(*top);
            }
            if (!any)
                break;
        }
    }
    compact();
}

void Scene::compact() {
    assert(walking_ == 0 && "scene containers changed during a walk");
    // Checked again for builds without assert: erasing would shift the indexes of a running walk,
    // and clearing the graveyards would free objects whose hooks are still on the stack.
    if (walking_ != 0)
        return;
    std::erase(behaviours_, nullptr);
    std::erase_if(objects_, [](const auto& p) { return !p; });
    graveyardBehaviours_.clear();
    graveyardObjects_.clear();
}

void Scene::clearForLoad() {
    WalkGuard guard(*this);
    for (GameObject* r : roots()) {
        // Only the root's flag counts, so a kept tree stays whole. destroyed_ catches a root that
        // the hooks of an earlier one destroyed.
        if (r->keepOnLoad_ || r->destroyed_)
            continue;
        finishObject(*r);
        releaseObject(*r);
    }
}

// --- queries ---

GameObject* Scene::findByName(std::string_view name, bool includeInactive) const {
    for (const auto& o : objects_)
        if (o && !o->isDestroyed() && (includeInactive || o->activeInHierarchy_) && o->name_ == name)
            return o.get();
    return nullptr;
}

// Without a slash the name may be anywhere in the tree; with one, the path starts at a root.
// "/win/btn" looks for "btn" under a root "win", and "/win" matches only a root. Roots sharing the
// name are tried in creation order until one gives an active hit.
GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos)
        return findByName(nameOrPath);
    while (!nameOrPath.empty() && nameOrPath.front() == '/')
        nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    for (const auto& o : objects_) {
        if (!o || o->parent_ || o->isDestroyed() || o->name_ != first)
            continue;
        GameObject* hit = rest.empty() ? o.get() : o->find(rest);
        if (hit && hit->activeInHierarchy_)
            return hit;
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && !o->isDestroyed() && o->activeInHierarchy_ && o->tag_ == tag)
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->isDestroyed() && o->activeInHierarchy_ && o->tag_ == tag)
            out.push_back(o.get());
    return out;
}

// A fresh list, so callers can finish or release roots while looping. Objects awaiting destruction
// are left out.
std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->parent_ && !o->isDestroyed())
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->isDestroyed())
            out.push_back(o.get());
    return out;
}

size_t Scene::objectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                             [](const auto& o) { return o && !o->isDestroyed(); }));
}

// --- messages ---

void Scene::sendMessage(std::string objectName, std::string method, std::string arg) {
    // Only queues, under the mutex; the hooks run later, on the thread that calls
    // deliverMessages().
    std::lock_guard lock(messagesMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

size_t Scene::queuedMessages() const {
    std::lock_guard lock(messagesMutex_);
    return messages_.size();
}

void Scene::deliverMessages() {
    std::vector<Message> batch;
    {
        std::lock_guard lock(messagesMutex_);
        // Swapping keeps the lock short and lets onMessage() call sendMessage() without deadlock;
        // such messages wait for the next delivery.
        batch.swap(messages_);
    }
    WalkGuard guard(*this);
    for (const Message& m : batch) {
        GameObject* o = findByName(m.objectName);
        if (!o) {
            // The argument is not logged: SDK messages can carry user tokens.
            logf("sendMessage: no active object \"{}\" for {}", m.objectName, m.method);
            continue;
        }
        std::vector<Behaviour*> list;
        for (auto& b : o->behaviours_)
            list.push_back(b.get());
        bool handled = false;
        for (Behaviour* b : list) {
            // Disabled behaviours still get messages; only destroyed ones are passed over.
            if (b->isDestroyed())
                continue;
            // onMessage() stands before the ||, so later behaviours are called even after one has
            // handled the message.
            callHook(*b, "onMessage", [&] { handled = b->onMessage(m.method, m.arg) || handled; });
        }
        if (!handled)
            logf("sendMessage: \"{}\" has no receiver for {}", m.objectName, m.method);
    }
}

void Scene::deliverFocus(bool hasFocus) {
    WalkGuard guard(*this);
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // started_ is not tested here as it is in walkStarted(), so focus can arrive before
        // start().
        if (!b || !b->isActiveAndEnabled())
            continue;
        callHook(*b, "onApplicationFocus", [&] { b->onApplicationFocus(hasFocus); });
    }
}

// --- frame phases ---

void Scene::runStarts() {
    if (!startsPending_)
        return;
    startsPending_ = false; // set again by what the start hooks awaken or enable
    WalkGuard guard(*this);
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->started_ || !b->awoken_ || !activeAndEnabled(*b))
            continue;
        // Set before the hook, so a start() that throws is not tried again.
        b->started_ = true;
        callHook(*b, "start", [&] { b->start(); });
    }
}

void Scene::runFixedUpdate() {
    runStarts();
    walkStarted("fixedUpdate", Behaviour::kNoFixedUpdate, [](Behaviour& b) { b.fixedUpdate(); });
}

void Scene::runUpdate() {
    runStarts();
    walkStarted("update", Behaviour::kNoUpdate, [](Behaviour& b) { b.update(); });
}

void Scene::runLateUpdate() {
    // No start pass: a behaviour made during update starts (and updates) next frame.
    walkStarted("lateUpdate", Behaviour::kNoLateUpdate, [](Behaviour& b) { b.lateUpdate(); });
}

void Scene::runTasks() {
    // Tasks may destroy objects just as hooks do, so the guard holds off compact() while they run.
    WalkGuard guard(*this);
    tasks_.resumeFrameTasks();
}

void Scene::runEndOfFrameTasks() {
    WalkGuard guard(*this);
    tasks_.resumeEndOfFrameTasks();
}

void Scene::forEachBehaviour(GameObject& object, const char* hookName,
                             const std::function<void(Behaviour&)>& fn) {
    if (object.isDestroyed())
        return;
    WalkGuard guard(*this);
    std::vector<Behaviour*> list;
    for (auto& b : object.behaviours_)
        list.push_back(b.get());
    for (Behaviour* b : list) {
        if (!b->isActiveAndEnabled())
            continue;
        callHook(*b, hookName, [&] { fn(*b); });
    }
}

TaskHandle Scene::startTask(Task task) {
    // Started without an owner, so destroying behaviours does not end it; stopAllTasks() passes
    // the same null to reach such tasks.
    return tasks_.start(std::move(task), nullptr, "scene");
}

void Scene::stopAllTasks() {
    tasks_.abortOwned(nullptr);
}

} // namespace engine
