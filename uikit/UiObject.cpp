/*
 * Implements what all objects of the tree share: a box with its matrices, relations that pass size
 * changes on, gears driven by controllers, pointer listeners and disposal. A resize calls
 * onSizeChanged and then followResize on each follower, whose setters can start the same chain for
 * followers of their own. Conversions between coordinate systems all build on localToParentMatrix.
 * Relations, followers and groups are held weakly, so they keep nothing alive, and an object must
 * be owned by a shared_ptr for relations to find it.
 */
#include "uikit/UiObject.h"

#include "engine/core/Log.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGear.h"
#include "uikit/UiGroup.h"
#include "uikit/UiRoot.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/glm.hpp>

namespace uikit {
namespace {

// Starts at 1, which leaves 0 to mean that no listener was added. One counter serves all objects,
// so an id from one object matches nothing on another.
ListenerId nextListenerId() {
    // Only compared for equality; never reset, so an id is never reused.
    static ListenerId next = 1;
    return next++;
}

// glm matrices are indexed by column, so the offset goes into the third one and applies to points
// given as (x, y, 1).
glm::mat3 translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Scales first, then turns; the columns are where the x and y axes end up. With 90 degrees and
// scale (2, 1), the point (1, 0) goes to (0, 2), straight down.
glm::mat3 rotationScale(float degrees, glm::vec2 s) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), sn = std::sin(r);
    glm::mat3 m(1.0f);
    // y points down, so a positive angle turns clockwise as seen.
    m[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
    return m;
}

} // namespace

namespace {
// Counts objects until they are destroyed, so one that is disposed but still owned is included.
size_t liveUiObjects = 0;
} // namespace

UiObject::UiObject() {
    ++liveUiObjects;
}
UiObject::~UiObject() {
    --liveUiObjects;
}

size_t UiObject::LiveCount() {
    return liveUiObjects;
}

void UiObject::setPosition(float x, float y) {
    if (position_.x == x && position_.y == y)
        return;
    position_ = {x, y};
    onPositionChanged();
}

void UiObject::setSize(float width, float height) {
    // Clamped before the comparison and the delta, so followers get the change that really
    // happened: a width going from 10 to -5 passes on -10.
    glm::vec2 s{std::max(0.0f, width), std::max(0.0f, height)};
    if (s == size_)
        return;
    const glm::vec2 old = size_;
    size_ = s;
    // Runs with size_ already new and before the followers move, so an override sees them at their
    // old places.
    onSizeChanged(old);
    const glm::vec2 delta = s - old;
    followers_.erase(
        std::remove_if(followers_.begin(), followers_.end(), [](const auto& w) { return w.expired(); }),
        followers_.end());
    // A follower resizing itself only walks its own followers, so this list stays as it is.
    for (size_t i = 0; i < followers_.size(); ++i)
        if (auto f = followers_[i].lock())
            f->followResize(*this, delta);
}

// With asAnchor, position_ says where the pivot lies instead of the top left corner. Position
// itself is left alone, so switching this shifts the box by pivot times size.
void UiObject::setPivot(float px, float py, bool asAnchor) {
    pivot_ = {px, py};
    pivotAsAnchor_ = asAnchor;
}

void UiObject::makeFullScreen() {
    setSize(UiRoot::inst().size());
}

// Centres once and does not follow later resizes. In an 800x600 area a 200x100 object gets (300,
// 250), or (400, 300) when its middle is the anchor. Without a parent it needs the UiRoot.
void UiObject::center() {
    const glm::vec2 area = parent_ ? parent_->size() : UiRoot::inst().size();
    glm::vec2 topLeft = (area - size_) * 0.5f;
    setPosition(pivotAsAnchor_ ? topLeft + pivot_ * size_ : topLeft);
}

void UiObject::setAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

bool UiObject::shown() const {
    if (!visible_ || !gearVisible_)
        return false;
    // A group is not the parent of its members, so hiding it reaches them only through this walk,
    // which includes groups of groups. Parents are not looked at.
    for (const UiGroup* g = group(); g; g = g->group())
        if (!g->visible_ || !g->gearVisible_)
            return false;
    return true;
}

void UiObject::setEnabled(bool e) {
    enabled_ = e;
    // Overwrites the gray state both ways: enabling also clears a gray set separately.
    grayed_ = !e;
}

void UiObject::removeFromParent() {
    if (parent_)
        parent_->removeChild(this);
}

UiGroup* UiObject::group() const {
    return group_.lock().get(); // the parent keeps the group alive
}

void UiObject::setGroup(const std::shared_ptr<UiGroup>& group) {
    group_ = group;
}

// An object counts as its own descendant; a null ancestor gives false.
bool UiObject::isDescendantOf(const UiObject* ancestor) const {
    for (const UiObject* o = this; o; o = o->parent_)
        if (o == ancestor)
            return true;
    return false;
}

// Read from right to left: move the pivot to the origin, scale and turn, then put it in its place.
// For size 100x50, pivot (0.5, 0.5), position (10, 20) and scale 2, the corner (0, 0) becomes
// (-50, -25), then (-100, -50), and lands at (-40, -5), so the box grows around its middle (60,
// 45).
glm::mat3 UiObject::localToParentMatrix() const {
    const glm::vec2 p = pivot_ * size_;
    glm::mat3 m = translation(pivotAsAnchor_ ? position_ : position_ + p);
    if (rotation_ != 0.0f || scale_ != glm::vec2(1.0f))
        m = m * rotationScale(rotation_, scale_);
    m = m * translation(-p);
    if (parent_) {
        const glm::vec2 offset = parent_->childrenOffset();
        // Applied last, so the object's own rotation and scale do not affect the parent's offset.
        if (offset != glm::vec2(0.0f))
            m = translation(offset) * m;
    }
    return m;
}

glm::mat3 UiObject::localToGlobalMatrix() const {
    glm::mat3 m = localToParentMatrix();
    for (const UiObject* p = parent_; p; p = p->parent_)
        m = p->localToParentMatrix() * m;
    return m;
}

glm::vec2 UiObject::localToGlobal(glm::vec2 p) const {
    return glm::vec2(localToGlobalMatrix() * glm::vec3(p, 1.0f));
}

glm::vec2 UiObject::globalToLocal(glm::vec2 p) const {
    const glm::mat3 m = localToGlobalMatrix();
    // A scale of 0 on either axis flattens the object, and such a matrix has no inverse; the
    // answer is then (0, 0).
    if (std::abs(glm::determinant(m)) < 1e-12f)
        return glm::vec2(0.0f);
    return glm::vec2(glm::inverse(m) * glm::vec3(p, 1.0f));
}

// Goes through global coordinates; a null target means the result stays global.
glm::vec2 UiObject::transformPoint(glm::vec2 p, const UiObject* target) const {
    const glm::vec2 global = localToGlobal(p);
    return target ? target->globalToLocal(global) : global;
}

void UiObject::addRelation(UiObject& target, UiRelation relation) {
    if (&target == this)
        return;
    relations_.push_back({target.weak_from_this(), relation});
    // The target lists each follower once, however many relations it has, because followResize
    // walks all of them. A second entry would apply every change twice: 10 more in width would
    // become 20.
    auto me = weak_from_this();
    const bool known = std::any_of(target.followers_.begin(), target.followers_.end(),
                                   [this](const auto& w) { return w.lock().get() == this; });
    if (!known)
        target.followers_.push_back(me);
}

// Also clears relations whose target is gone. The target keeps its follower entry, which does
// nothing while no relation matches, and addRelation finds it again.
void UiObject::removeRelations(const UiObject& target) {
    relations_.erase(std::remove_if(relations_.begin(), relations_.end(),
                                    [&](const Relation& r) {
                                        auto t = r.target.lock();
                                        return !t || t.get() == &target;
                                    }),
                     relations_.end());
}

// Works with changes, not absolute places, so the gaps set up at the start are kept. When the
// target grows from 200 to 240 wide, Right moves x by 40 and Center by 20.
void UiObject::followResize(const UiObject& target, glm::vec2 delta) {
    if (disposed_)
        return;
    for (const Relation& r : relations_) {
        if (r.target.lock().get() != &target)
            continue;
        switch (r.kind) {
        case UiRelation::Width:
            setWidth(size_.x + delta.x);
            break;
        case UiRelation::Height:
            setHeight(size_.y + delta.y);
            break;
        case UiRelation::Size:
            setSize(size_ + delta);
            break;
        case UiRelation::Right:
            setX(position_.x + delta.x);
            break;
        case UiRelation::Center:
            setX(position_.x + delta.x * 0.5f);
            break;
        case UiRelation::Bottom:
            setY(position_.y + delta.y);
            break;
        case UiRelation::Middle:
            setY(position_.y + delta.y * 0.5f);
            break;
        }
    }
}

void UiObject::addGear(std::unique_ptr<UiGear> gear) {
    if (gear)
        gears_.push_back(std::move(gear));
}

// Gears run in the order they were added, so where two set the same thing the later one wins.
void UiObject::followController(const UiController& controller) {
    for (const auto& g : gears_)
        if (g->controller() == &controller)
            g->apply(*this, controller.selectedIndex());
}

ListenerId UiObject::addListener(PointerPhase phase, std::function<void(UiPointerEvent&)> fn) {
    if (!fn)
        return 0;
    ListenerId id = nextListenerId();
    listeners_.push_back({id, phase, std::move(fn)});
    return id;
}

ListenerId UiObject::onClick(std::function<void()> listener) {
    // Has to be tested here: the lambda around an empty function is not itself empty, so
    // addListener would accept it and the click would throw.
    if (!listener)
        return 0;
    return addListener(PointerPhase::Click, [l = std::move(listener)](UiPointerEvent&) { l(); });
}

ListenerId UiObject::onClickEvent(std::function<void(UiPointerEvent&)> listener) {
    return addListener(PointerPhase::Click, std::move(listener));
}

ListenerId UiObject::onPointerDown(std::function<void(UiPointerEvent&)> listener) {
    return addListener(PointerPhase::Down, std::move(listener));
}

ListenerId UiObject::onPointerUp(std::function<void(UiPointerEvent&)> listener) {
    return addListener(PointerPhase::Up, std::move(listener));
}

bool UiObject::removeListener(ListenerId id) {
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end())
        return false;
    listeners_.erase(it);
    return true;
}

// Takes out click listeners however they were added; removeListener then returns false for their
// ids.
void UiObject::clearClickListeners() {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return l.phase == PointerPhase::Click; }),
                     listeners_.end());
}

bool UiObject::hasClickListeners() const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [](const Listener& l) { return l.phase == PointerPhase::Click; });
}

void UiObject::performClick() {
    UiPointerEvent event;
    event.target = this;
    // The click lands in the middle of the box. Without a root, the event's screen position keeps
    // its default.
    event.position = localToGlobal(size_ * 0.5f);
    if (UiRoot::exists())
        event.screen = UiRoot::inst().uiToScreen(event.position);
    deliver(PointerPhase::Click, event);
}

// Runs the object's own handler first, then the listeners; stopping the event in either ends the
// rest and returns false. A disposed object lets the event pass.
bool UiObject::deliver(PointerPhase phase, UiPointerEvent& event) {
    if (disposed_)
        return true;
    auto keepAlive = weak_from_this().lock(); // a handler may drop the last other owner
    // Each handler has its own try block, so one that throws is logged and the others still run.
    try {
        handlePointer(phase, event);
    } catch (const std::exception& e) {
        engine::logf("Exception in UI pointer handling of \"{}\": {}", name_, e.what());
    }
    if (event.stopped)
        return false;
    // Listeners may add or remove listeners: run the ones present now, each only while it is
    // still registered.
    std::vector<ListenerId> ids;
    for (const Listener& l : listeners_)
        if (l.phase == phase)
            ids.push_back(l.id);
    for (ListenerId id : ids) {
        // A listener may dispose the object, and the remaining ones must then not run.
        if (disposed_ || event.stopped)
            break;
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end())
            continue;
        auto fn = it->fn; // the listener may remove itself while it runs
        try {
            fn(event);
        } catch (const std::exception& e) {
            engine::logf("Exception in UI listener of \"{}\": {}", name_, e.what());
        }
    }
    return !event.stopped;
}

void UiObject::dispose() {
    if (disposed_)
        return;
    auto keepAlive = weak_from_this().lock();
    // Set before anything else runs, so a dispose call coming back from onDispose or removeChild
    // returns at once.
    disposed_ = true;
    onDispose();
    listeners_.clear();
    relations_.clear();
    followers_.clear();
    // Timers and tweens live in the root and would otherwise go on working on a disposed object.
    if (UiRoot::exists()) {
        UiRoot::inst().timers().removeOwnedBy(this);
        UiRoot::inst().tweens().killTarget(this);
    }
    // The parent may hold the last other reference; keepAlive holds the object until this function
    // ends.
    if (parent_)
        parent_->removeChild(this);
}

UiObject* UiObject::hitTest(glm::vec2 local) {
    return hitSelf_ && insideBox(local) ? this : nullptr;
}

void UiObject::draw(UiDrawContext& ctx) const {
    (void)ctx;
}

} // namespace uikit
