/*
 * Ties a behaviour to its owning object and that object's scene. Enabling, disabling and task
 * calls check the behaviour's own state first, then hand the work to the scene, which is reached
 * through owner_.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/util/JsonReader.h"

#include <cassert>

namespace engine {

Behaviour::Behaviour() : alive_(std::make_shared<bool>(true)) {}

std::vector<std::string> Behaviour::loadProps(const nlohmann::json& props) {
    std::vector<std::string> errors;
    JsonReader in("behaviour", errors);
    load(props, in, "");
    return errors;
}

// Handles share the flag's ownership, so they can still read false after this object's memory is
// gone.
Behaviour::~Behaviour() {
    *alive_ = false;
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the scene is told, so isActiveAndEnabled() already gives the new answer during
    // that call. Without an owner only the flag changes.
    enabled_ = enabled;
    if (!owner_ || isDestroyed())
        return;
    if (enabled)
        owner_->scene().activateBehaviour(*this);
    else
        owner_->scene().disableBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return owner_ && enabled_ && !isDestroyed() && owner_->activeInHierarchy();
}

bool Behaviour::isDestroyed() const {
    // A mere request counts already, and so does the owner's destruction, even while this
    // behaviour's own flags are still false.
    return destroyRequested_ || destroyed_ || (owner_ && owner_->isDestroyed());
}

GameObject& Behaviour::gameObject() const {
    assert(owner_ && "behaviour not attached to an object");
    return *owner_;
}

Transform& Behaviour::transform() const {
    return gameObject().transform();
}

Scene& Behaviour::scene() const {
    return gameObject().scene();
}

TaskHandle Behaviour::startTask(Task task) {
    GameObject& object = gameObject();
    if (isDestroyed() || !object.activeInHierarchy()) {
        logf("Task of \"{}\" not started: the object is inactive or destroyed", object.name());
        return TaskHandle();
    }
    return object.scene().tasks().start(std::move(task), this, object.name());
}

void Behaviour::stopAllTasks() {
    // Without an owner there is nothing to abort, because startTask needs one.
    if (owner_)
        owner_->scene().tasks().abortOwned(this);
}

} // namespace engine
