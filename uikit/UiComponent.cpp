/*
 * Keeps the child list and each child's parent pointer in step, and passes drawing, hit testing
 * and controller changes down the tree. Adding takes a child from its former parent first, so it
 * has one parent at a time. Drawing walks the list forwards and hit testing backwards, so the
 * child drawn last gets the touch first. Removal and disposal take children out of the list before
 * disposing them, so code called back meanwhile finds the list already updated.
 */
#include "uikit/UiComponent.h"

#include "uikit/UiController.h"
#include "uikit/UiDrawContext.h"
#include "uikit/UiScrollPane.h"
#include "uikit/UiTransition.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace uikit {

UiComponent::UiComponent() {
    setHitSelf(false);
}

UiComponent::~UiComponent() {
    // Children that outlive this component (held elsewhere) must not point back at it.
    for (auto& c : children_)
        c->parent_ = nullptr;
}

UiObject* UiComponent::addChild(UiObjectPtr child) {
    return addChildAt(std::move(child), children_.size());
}

UiObject* UiComponent::addChildAt(UiObjectPtr child, size_t index) {
    // Adding an ancestor, or this component itself, would make the tree a cycle that drawing and
    // hit testing never leave.
    if (!child || child->isDisposed() || isDisposed() || isDescendantOf(child.get()))
        return nullptr;
    UiObject* raw = child.get();
    if (raw->parent_ == this) {
        setChildIndex(raw, index);
        return raw;
    }
    if (raw->parent_)
        raw->parent_->removeChild(raw);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + std::ptrdiff_t(index), std::move(child));
    raw->parent_ = this;
    onChildrenChanged();
    return raw;
}

void UiComponent::detach(UiObject& child) {
    child.parent_ = nullptr;
}

UiObjectPtr UiComponent::removeChild(UiObject* child, bool dispose) {
    int i = getChildIndex(child);
    if (i < 0)
        return nullptr;
    return removeChildAt(size_t(i), dispose);
}

UiObjectPtr UiComponent::removeChildAt(size_t index, bool dispose) {
    if (index >= children_.size())
        return nullptr;
    // This copy keeps the child alive after the erase, for the dispose below and for the caller.
    UiObjectPtr c = children_[index];
    children_.erase(children_.begin() + std::ptrdiff_t(index));
    detach(*c);
    if (!disposingChildren_)
        onChildrenChanged();
    if (dispose)
        c->dispose();
    return c;
}

void UiComponent::removeChildren(bool dispose) {
    std::vector<UiObjectPtr> old;
    // With the list swapped out first, a dispose that calls back into this component sees it empty
    // and cannot disturb the loop; onChildrenChanged runs once for the whole removal.
    old.swap(children_);
    for (auto& c : old)
        detach(*c);
    onChildrenChanged();
    if (dispose)
        for (auto& c : old)
            c->dispose();
}

UiObject* UiComponent::getChildAt(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int UiComponent::getChildIndex(const UiObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return int(i);
    return -1;
}

void UiComponent::setChildIndex(UiObject* child, size_t index) {
    int from = getChildIndex(child);
    if (from < 0)
        return;
    UiObjectPtr c = children_[size_t(from)];
    children_.erase(children_.begin() + from);
    // The index counts in the list without the child: in A, B, C, moving A to 2 gives B, C, A, and
    // 5 is clamped to 2 with the same result.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + std::ptrdiff_t(index), std::move(c));
    onChildrenChanged();
}

UiObjectPtr UiComponent::childPtr(const UiObject* child) const {
    for (const auto& c : children_)
        if (c.get() == child)
            return c;
    return nullptr;
}

UiObject* UiComponent::getChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

UiObject* UiComponent::getChildById(std::string_view id) const {
    for (const auto& c : children_)
        if (c->id() == id)
            return c.get();
    return nullptr;
}

UiObject* UiComponent::getChildByPath(std::string_view path) const {
    if (path.empty())
        return nullptr;
    const UiComponent* current = this;
    while (true) {
        // For "a/b" the step is "a" and the rest "b"; "a/" leaves an empty rest, whose empty step
        // gives null in the next round.
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        if (step.empty())
            return nullptr;
        UiObject* child = current->getChild(step);
        if (!child)
            return nullptr;
        if (slash == std::string_view::npos)
            return child;
        path.remove_prefix(slash + 1);
        current = child->as<UiComponent>();
        if (!current)
            return nullptr;
    }
}

UiController* UiComponent::addController(std::unique_ptr<UiController> controller) {
    if (!controller)
        return nullptr;
    // Without the owner set, a page change would not reach applyController, and the children would
    // stay as they were.
    controller->owner_ = this;
    controllers_.push_back(std::move(controller));
    return controllers_.back().get();
}

UiController* UiComponent::getController(std::string_view name) const {
    for (const auto& c : controllers_)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

UiController* UiComponent::getControllerAt(size_t index) const {
    return index < controllers_.size() ? controllers_[index].get() : nullptr;
}

void UiComponent::applyController(UiController& controller) {
    // An index with the size read each round stays valid if the list changes; an iterator would
    // not.
    for (size_t i = 0; i < children_.size(); ++i) {
        UiObjectPtr c = children_[i]; // a text gear may not change the tree, but hold it anyway
        c->followController(controller);
    }
}

UiTransition* UiComponent::addTransition(std::unique_ptr<UiTransition> transition) {
    if (!transition)
        return nullptr;
    transitions_.push_back(std::move(transition));
    return transitions_.back().get();
}

UiTransition* UiComponent::getTransition(std::string_view name) const {
    for (const auto& t : transitions_)
        if (t->name() == name)
            return t.get();
    return nullptr;
}

UiTransition* UiComponent::getTransitionAt(size_t index) const {
    return index < transitions_.size() ? transitions_[index].get() : nullptr;
}

void UiComponent::setOverflow(UiOverflow overflow, UiScrollDirection direction) {
    overflow_ = overflow;
    if (overflow != UiOverflow::Scroll) {
        scrollPane_.reset();
        return;
    }
    // Repeating the call with the same direction keeps the pane and its position; another
    // direction starts a new pane.
    if (!scrollPane_ || scrollPane_->direction() != direction)
        scrollPane_ = std::make_unique<UiScrollPane>(*this, direction);
}

glm::vec2 UiComponent::childrenOffset() const {
    return scrollPane_ ? -scrollPane_->pos() : glm::vec2(0.0f);
}

glm::vec2 UiComponent::childrenExtent() const {
    glm::vec2 hi(0.0f);
    for (const auto& c : children_) {
        if (!c->shown())
            continue;
        // With the pivot as anchor, position names the pivot point: at x 100, 50 wide with pivot
        // 0.5, the left edge is 75 and the right one 125. The maximum starts at zero, so a
        // component with no shown children has a zero extent.
        glm::vec2 tl = c->pivotAsAnchor() ? c->position() - c->pivot() * c->size() : c->position();
        hi = glm::max(hi, tl + c->size() * glm::abs(c->scale()));
    }
    return hi;
}

UiObject* UiComponent::hitTest(glm::vec2 local) {
    const bool inside = insideBox(local);
    // A clipping component hides what lies outside its box, so the hidden part of a child must not
    // take touches.
    if (overflow_ != UiOverflow::Visible && !inside)
        return nullptr;
    for (size_t i = children_.size(); i-- > 0;) {
        UiObject* c = children_[i].get();
        if (!c->shown() || !c->touchable() || !c->enabled())
            continue;
        const glm::mat3 m = c->localToParentMatrix();
        // A child scaled to zero on an axis has no inverse matrix and covers no area, so it cannot
        // be hit.
        if (std::abs(glm::determinant(m)) < 1e-12f)
            continue;
        // Takes the point into the child's own space: for an unscaled, unrotated child whose top
        // left is at (100, 0), the point (120, 10) becomes (20, 10).
        const glm::vec2 childLocal = glm::vec2(glm::inverse(m) * glm::vec3(local, 1.0f));
        if (UiObject* hit = c->hitTest(childLocal))
            return hit;
    }
    return hitSelf() && inside ? this : nullptr;
}

void UiComponent::draw(UiDrawContext& ctx) const {
    drawContent(ctx);
    drawChildren(ctx);
}

void UiComponent::drawChildren(UiDrawContext& ctx) const {
    const bool clip = overflow_ != UiOverflow::Visible;
    if (clip)
        ctx.pushClip(glm::vec2(0.0f), size());
    for (const auto& c : children_) {
        if (!c->shown())
            continue;
        UiDrawContext cc = ctx.forChild(*c);
        // A fully transparent child is skipped together with everything below it.
        if (cc.alpha() <= 0.0f)
            continue;
        // Items scrolled out of view are skipped (their content lies inside their box).
        if (scrollPane_ && cc.outsideClip(glm::vec2(0.0f), c->size()))
            continue;
        c->draw(cc);
    }
    if (clip)
        ctx.list().popClip();
}

void UiComponent::onDispose() {
    // Transitions stop before the children go, so none is left running on a disposed target.
    for (auto& t : transitions_)
        t->stop(false, false);
    disposingChildren_ = true;
    std::vector<UiObjectPtr> old;
    old.swap(children_);
    for (auto& c : old) {
        detach(*c);
        c->dispose();
    }
    disposingChildren_ = false;
}

} // namespace uikit
