/*
 * Keeps a box around sibling objects and carries them along when the box moves. Members are found
 * by scanning the parent's children on each call, so no list can go stale. lastPosition_ gives the
 * distance moved, and movingMembers_ marks position changes that must not be passed on.
 */
#include "uikit/UiGroup.h"

#include "uikit/UiComponent.h"

#include <glm/common.hpp>
#include <limits>

namespace uikit {

UiGroup::UiGroup() {
    setHitSelf(false);
}

std::vector<UiObject*> UiGroup::members() const {
    std::vector<UiObject*> out;
    if (!parent())
        return out;
    for (const auto& c : parent()->children())
        if (c->group() == this)
            out.push_back(c.get());
    return out;
}

void UiGroup::updateBounds() {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    bool any = false;
    for (UiObject* m : members()) {
        if (!m->visible())
            continue;
        // With the pivot as anchor, position is the pivot point, so the corner lies pivot times
        // size before it.
        glm::vec2 tl = m->pivotAsAnchor() ? m->position() - m->pivot() * m->size() : m->position();
        lo = glm::min(lo, tl);
        hi = glm::max(hi, tl + m->size());
        any = true;
    }
    if (!any)
        return;
    // Fitting the box must not shift the members it was measured from.
    movingMembers_ = true;
    setPosition(lo);
    setSize(hi - lo);
    lastPosition_ = lo;
    movingMembers_ = false;
}

UiObject* UiGroup::hitTest(glm::vec2 local) {
    (void)local;
    return nullptr;
}

void UiGroup::onPositionChanged() {
    const glm::vec2 delta = position() - lastPosition_;
    lastPosition_ = position();
    if (movingMembers_ || delta == glm::vec2(0.0f))
        return;
    movingMembers_ = true;
    for (UiObject* m : members())
        m->setPosition(m->position() + delta);
    movingMembers_ = false;
}

} // namespace uikit
