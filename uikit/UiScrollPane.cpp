/*
 * Holds one scroll position and turns direct calls, drags and wheel notches into changes of it.
 * Targets are clamped to a range worked out afresh from the content and the owner's size, then
 * reach pos_ through setPosNow, the one place that writes it and tells the onScroll listeners.
 * Animated moves feed the same function from a tween, and setPos and beginDrag kill a running
 * tween before they take over. A drag runs beginDrag, dragTo, endDrag; the last two do nothing
 * unless a drag has begun. The end of a movement is reported separately, through notify(true).
 */
#include "uikit/UiScrollPane.h"

#include "engine/core/Log.h"
#include "uikit/UiTween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

namespace uikit {

UiScrollPane::UiScrollPane(UiComponent& owner, UiScrollDirection direction)
    : owner_(owner), direction_(direction) {}

UiScrollPane::~UiScrollPane() {
    if (tween_)
        tween_->kill(false); // its callbacks point at this pane
}

glm::vec2 UiScrollPane::contentSize() const {
    return contentSet_ ? contentSize_ : owner_.childrenExtent();
}

// From the first call on, the set size replaces the children's extent for good, since contentSet_
// is not cleared again. Negative sizes count as 0. If the range shrinks below the current
// position, the pane moves back into it at once and the onScroll listeners hear of it.
void UiScrollPane::setContentSize(glm::vec2 size) {
    contentSet_ = true;
    contentSize_ = glm::max(size, glm::vec2(0.0f));
    const glm::vec2 clamped = clampPos(pos_);
    if (clamped != pos_)
        setPosNow(clamped);
}

glm::vec2 UiScrollPane::maxPos() const {
    // Content of 500 x 900 in a view of 400 x 300 gives (100, 600); a vertical pane then drops the
    // x part and returns (0, 600).
    glm::vec2 m = glm::max(contentSize() - viewSize(), glm::vec2(0.0f));
    if (direction_ == UiScrollDirection::Vertical)
        m.x = 0.0f;
    if (direction_ == UiScrollDirection::Horizontal)
        m.y = 0.0f;
    return m;
}

glm::vec2 UiScrollPane::clampPos(glm::vec2 pos) const {
    // The upper bound is never below 0, because maxPos cuts negative room to 0, so the two bounds
    // cannot cross.
    return glm::clamp(pos, glm::vec2(0.0f), maxPos());
}

bool UiScrollPane::isAnimating() const {
    return tween_ && tween_->isPlaying();
}

void UiScrollPane::setPos(glm::vec2 pos, bool animated) {
    const glm::vec2 target = clampPos(pos);
    if (tween_) {
        tween_->kill(false);
        tween_.reset();
    }
    // An animated call whose target is the current position ends here as well: there is nothing to
    // tween, and setPosNow ignores an unchanged position.
    if (!animated || target == pos_) {
        setPosNow(target);
        return;
    }
    // wheel() reads this while the tween runs, so that further notches count from where the pane
    // is heading and not from a point halfway.
    tweenTarget_ = target;
    tween_ = UiTween::value(pos_, target, kScrollSeconds);
    tween_->setTarget(owner_)
        .setEase(UiEase::QuadOut)
        .onUpdate([this](UiTween& t) { setPosNow(t.value()); })
        .onComplete([this] { notify(true); });
}

// Works out the smallest move that shows the box, on the axes that scroll. With a view of 300 at
// position 100, a box at 350 of size 100 ends at 450, beyond 400, so the position becomes 450 -
// 300 = 150. A box already in view changes nothing unless setFirst is given. The result may lie
// outside the range; setPos clamps it.
void UiScrollPane::scrollToView(glm::vec2 position, glm::vec2 size, bool animated, bool setFirst) {
    glm::vec2 p = pos_;
    const glm::vec2 view = viewSize();
    for (int a = 0; a < 2; ++a) {
        const bool scrolls =
            direction_ == UiScrollDirection::Both || (a == 1) == (direction_ == UiScrollDirection::Vertical);
        if (!scrolls)
            continue;
        if (setFirst || position[a] < p[a])
            p[a] = position[a];
        else if (position[a] + size[a] > p[a] + view[a])
            p[a] = position[a] + size[a] - view[a];
    }
    setPos(p, animated);
}

ListenerId UiScrollPane::onScroll(std::function<void()> listener) {
    // Ids start at 1, so 0 can stand for "not registered". Both kinds of listener share one list
    // and one counter, which lets removeListener work from the id alone.
    if (!listener)
        return 0;
    listeners_.push_back({nextId_, false, std::move(listener)});
    return nextId_++;
}

ListenerId UiScrollPane::onScrollEnd(std::function<void()> listener) {
    if (!listener)
        return 0;
    listeners_.push_back({nextId_, true, std::move(listener)});
    return nextId_++;
}

bool UiScrollPane::removeListener(ListenerId id) {
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end())
        return false;
    listeners_.erase(it);
    return true;
}

void UiScrollPane::notify(bool end) {
    // A listener may dispose the owner (and this pane with it): keep the owner alive.
    auto keepAlive = owner_.weak_from_this().lock();
    // Walks by index and reads the size again each round, because a listener may add or remove
    // listeners, which would invalidate iterators.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].end != end)
            continue;
        // Calls a copy: the entry itself may be moved or erased while its function is still
        // running.
        auto fn = listeners_[i].fn;
        try {
            fn();
        } catch (const std::exception& e) {
            engine::logf("Exception in a scroll listener of \"{}\": {}", owner_.name(), e.what());
        }
        if (owner_.isDisposed())
            return;
    }
}

void UiScrollPane::setPosNow(glm::vec2 pos) {
    if (pos == pos_)
        return;
    pos_ = pos;
    notify(false);
}

// The threshold must be exceeded, not just reached. A pane that scrolls both ways measures the
// whole path: a move of (9, 9) is about 12.7 long and starts a drag, though neither axis alone
// passes 12.
bool UiScrollPane::wantsDrag(glm::vec2 delta) const {
    const glm::vec2 m = maxPos();
    switch (direction_) {
    case UiScrollDirection::Vertical:
        return m.y > 0.0f && std::abs(delta.y) > kDragThreshold;
    case UiScrollDirection::Horizontal:
        return m.x > 0.0f && std::abs(delta.x) > kDragThreshold;
    case UiScrollDirection::Both:
        return (m.x > 0.0f || m.y > 0.0f) && glm::length(delta) > kDragThreshold;
    }
    return false;
}

void UiScrollPane::beginDrag(glm::vec2 global) {
    if (tween_) {
        tween_->kill(false);
        tween_.reset();
    }
    dragging_ = true;
    // Despite its name the field holds the start point in the owner's local space, so that dragTo
    // subtracts two points of the same space.
    dragStartGlobal_ = owner_.globalToLocal(global);
    dragStartPos_ = pos_;
}

void UiScrollPane::dragTo(glm::vec2 global) {
    if (!dragging_)
        return;
    // Measured from the start of the drag and not from the last event, so clamping at an edge
    // leaves no error behind. The content follows the pointer: moving it 30 down lowers the
    // position by 30.
    glm::vec2 moved = owner_.globalToLocal(global) - dragStartGlobal_;
    if (direction_ == UiScrollDirection::Vertical)
        moved.x = 0.0f;
    if (direction_ == UiScrollDirection::Horizontal)
        moved.y = 0.0f;
    setPosNow(clampPos(dragStartPos_ - moved));
}

std::vector<float> UiScrollPane::snapPoints() const {
    std::vector<float> starts;
    if (snapSource_)
        snapSource_(starts);
    const int axis = direction_ == UiScrollDirection::Vertical ? 1 : 0;
    const float top = maxPos()[axis];
    for (float& s : starts)
        s = std::clamp(s, 0.0f, top);
    std::sort(starts.begin(), starts.end());
    // Clamping can pile several starts onto the end of the range. With a range of 150, the starts
    // 0, 100, 200, 300 become 0, 100, 150, 150 and then 0, 100, 150; without this step a notch
    // could land on the same place again.
    starts.erase(
        std::unique(starts.begin(), starts.end(), [](float a, float b) { return std::abs(a - b) < 0.5f; }),
        starts.end());
    return starts;
}

bool UiScrollPane::canScroll() const {
    const glm::vec2 m = maxPos();
    return m.x > 0.0f || m.y > 0.0f;
}

bool UiScrollPane::wheel(float steps) {
    if (dragging_ || steps == 0.0f || !canScroll())
        return false;
    // The axis the wheel drives: the scroll direction (vertical for a pane that scrolls both ways).
    const int axis = direction_ == UiScrollDirection::Horizontal ? 0 : 1;
    const glm::vec2 from = isAnimating() ? tweenTarget_ : pos_;
    glm::vec2 target = from;
    const std::vector<float> starts = snap_ ? snapPoints() : std::vector<float>{};
    if (!starts.empty()) {
        // The snap point nearest to where the pane is heading, then whole notches on from it.
        size_t at = 0;
        for (size_t i = 1; i < starts.size(); ++i)
            if (std::abs(starts[i] - from[axis]) < std::abs(starts[at] - from[axis]))
                at = i;
        long notches = std::lround(steps);
        // A fraction that rounds to 0 still counts as one notch in its direction, so 0.3 moves one
        // point towards the start.
        if (notches == 0)
            notches = steps > 0.0f ? 1 : -1;
        // Positive steps lower the index: from point 2, one notch up leads to point 1. Both ends
        // are clamped, so a large step stops at the first or last point.
        const long to = std::clamp(long(at) - notches, 0L, long(starts.size()) - 1);
        target[axis] = starts[size_t(to)];
        if (clampPos(target) == from)
            return false;
        setPos(target, true);
        return true;
    }
    target[axis] -= steps * kWheelStep;
    target = clampPos(target);
    if (target == pos_)
        return false;
    setPos(target, false);
    notify(true);
    return true;
}

// Tries the points as the source gives them, unsorted, and on a tie keeps the earlier one. Each is
// clamped first: with a range of 150 and a position of 130, the starts 100 and 200 lie 30 and 20
// away, so the pane goes to 150. Without points the position comes back unchanged.
glm::vec2 UiScrollPane::snapped(glm::vec2 pos) const {
    if (!snapSource_)
        return pos;
    std::vector<float> starts;
    snapSource_(starts);
    const int axis = direction_ == UiScrollDirection::Vertical ? 1 : 0;
    float best = pos[axis];
    float bestDistance = std::numeric_limits<float>::max();
    for (float s : starts) {
        float c = std::clamp(s, 0.0f, maxPos()[axis]);
        float d = std::abs(c - pos[axis]);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    glm::vec2 out = pos;
    out[axis] = best;
    return out;
}

void UiScrollPane::endDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    // The end is reported once: by the tween's completion when there is a distance to snap, or
    // directly below when there is none.
    if (snap_) {
        const glm::vec2 target = snapped(pos_);
        if (target != pos_) {
            setPos(target, true); // onScrollEnd when the snap ends
            return;
        }
    }
    notify(true);
}

} // namespace uikit
