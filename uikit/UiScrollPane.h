// Scrolling of a component's children: a view (the component's box) over a content of
// contentSize(), scrolled to pos() (0 .. contentSize - viewSize on each axis). The root drags it
// when the pointer, pressed inside, moves more than kDragThreshold along its direction; a drag is
// not a click. On release it can snap so that an item starts at the view's edge. The mouse wheel
// (UiRoot::wheel) scrolls the pane under the pointer: with snapping by one snap point a notch,
// otherwise by kWheelStep units a notch. Animated scrolls are tweens of the component (they end
// when it is disposed).
#pragma once

#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace uikit {

class UiTween;

class UiScrollPane {
public:
    // UI units the pointer must move before a press becomes a drag.
    static constexpr float kDragThreshold = 12.0f;
    // Seconds of an animated scroll.
    static constexpr float kScrollSeconds = 0.3f;
    // UI units one wheel notch scrolls a pane that does not snap.
    static constexpr float kWheelStep = 80.0f;

    // Does not own `owner`, which owns the pane.
    UiScrollPane(UiComponent& owner, UiScrollDirection direction);
    ~UiScrollPane();
    UiScrollPane(const UiScrollPane&) = delete;
    UiScrollPane& operator=(const UiScrollPane&) = delete;

    [[nodiscard]] UiScrollDirection direction() const { return direction_; }
    [[nodiscard]] glm::vec2 viewSize() const { return owner_.size(); }
    // The content's size: as set, or the extent of the owner's children when never set.
    [[nodiscard]] glm::vec2 contentSize() const;
    void setContentSize(glm::vec2 size);
    // Largest position on each axis (0 where the content fits, or the axis does not scroll).
    [[nodiscard]] glm::vec2 maxPos() const;

    [[nodiscard]] glm::vec2 pos() const { return pos_; }
    [[nodiscard]] float posX() const { return pos_.x; }
    [[nodiscard]] float posY() const { return pos_.y; }
    // Clamped to 0..maxPos(). Animated scrolls end with onScrollEnd.
    void setPos(glm::vec2 pos, bool animated = false);
    void setPosX(float x, bool animated = false) { setPos({x, pos_.y}, animated); }
    void setPosY(float y, bool animated = false) { setPos({pos_.x, y}, animated); }
    // Scrolls so that the content box (position, size) is in view; with setFirst it starts at
    // the view's leading edge (as far as the content allows).
    void scrollToView(glm::vec2 position, glm::vec2 size, bool animated = false, bool setFirst = false);
    [[nodiscard]] bool isDragging() const { return dragging_; }
    [[nodiscard]] bool isAnimating() const;

    // Snap points along the scroll direction (item starts); with snapping on, a drag ends at the
    // nearest one.
    void setSnapToItem(bool snap) { snap_ = snap; }
    [[nodiscard]] bool snapToItem() const { return snap_; }
    using SnapSource = std::function<void(std::vector<float>& starts)>;
    void setSnapSource(SnapSource source) { snapSource_ = std::move(source); }

    // After every change of the position; after a drag or an animated scroll ends.
    ListenerId onScroll(std::function<void()> listener);
    ListenerId onScrollEnd(std::function<void()> listener);
    bool removeListener(ListenerId id);

    // --- driven by UiRoot ---
    // Whether a press that has moved by `delta` (global units) should become a drag of this pane.
    [[nodiscard]] bool wantsDrag(glm::vec2 delta) const;
    void beginDrag(glm::vec2 global);
    void dragTo(glm::vec2 global);
    void endDrag();
    // Whether the pane has anywhere to scroll (a wheel over it scrolls it rather than a pane
    // further out).
    [[nodiscard]] bool canScroll() const;
    // `steps` wheel notches; positive (the wheel turned up) scroll towards the start. A pane that
    // snaps goes, animated, that many snap points on from where it is heading; one that does not
    // moves at once. Returns whether the position is changing. Ignored while dragged.
    bool wheel(float steps);

private:
    void setPosNow(glm::vec2 pos);
    [[nodiscard]] glm::vec2 clampPos(glm::vec2 pos) const;
    [[nodiscard]] glm::vec2 snapped(glm::vec2 pos) const;
    // The snap points, clamped to the scroll range, sorted, without repeats.
    [[nodiscard]] std::vector<float> snapPoints() const;
    void notify(bool end);

    struct Listener {
        ListenerId id;
        bool end;
        std::function<void()> fn;
    };
    UiComponent& owner_;
    UiScrollDirection direction_;
    glm::vec2 pos_{0.0f};
    bool contentSet_ = false;
    glm::vec2 contentSize_{0.0f};
    bool dragging_ = false;
    glm::vec2 dragStartGlobal_{0.0f};
    glm::vec2 dragStartPos_{0.0f};
    bool snap_ = false;
    SnapSource snapSource_;
    std::shared_ptr<UiTween> tween_;
    glm::vec2 tweenTarget_{0.0f}; // where the running animated scroll ends
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};

} // namespace uikit
