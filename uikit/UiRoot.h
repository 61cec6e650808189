// The root of the UI: the top container every screen and layer hangs from, the content scaling
// from the design size to the screen, pointer handling (hit testing, press, click, drag
// scrolling, hover), the shared timers and tweens, and the frame's draw list.
//
// Scaling: the design size (750 x 1334 by default) is scaled by one factor to the screen.
//   MatchWidthOrHeight  the factor that fits the whole design on screen (the smaller of
//                       width / design width and height / design height); the root is as big as
//                       the screen in UI units, so the side with room to spare is longer than
//                       the design.
//   MatchWidth / MatchHeight  the factor of that side; the root is as big as the screen.
//   Letterbox           the fitting factor, but the root is exactly the design size, centred
//                       on the screen; the bars beside it show nothing and take no touches.
// Screen points have their origin at the bottom left (engine convention); UI points at the top
// left of the root.
//
// Clicks: the pointer went down and came up on the same object (or inside it), and did not become
// a drag. Press, release and click events go to the top-most touchable shown object under the
// pointer and then to its ancestors (UiObject::deliver).
//
// Per frame (frame(), or the three calls it makes): input, then update() (timers, then tweens),
// then buildDrawList(). Process-wide: inst() is reset with engine::StaticState.
#pragma once

#include "engine/render/UiDrawList.h"
#include "uikit/UiComponent.h"
#include "uikit/UiTimers.h"
#include "uikit/UiTweenManager.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace engine {
class Engine;
class Input;
} // namespace engine

namespace uikit {

class UiScrollPane;

enum class UiScaleMode { MatchWidthOrHeight, MatchWidth, MatchHeight, Letterbox };

class UiRoot {
public:
    static constexpr float kDesignWidth = 750.0f;
    static constexpr float kDesignHeight = 1334.0f;

    // The root, made on first use (screen 540 x 960, design 750 x 1334, MatchWidthOrHeight).
    [[nodiscard]] static UiRoot& inst();
    [[nodiscard]] static bool exists();
    // Disposes the tree and forgets the root (also run by engine::StaticState::resetAll()).
    static void reset();

    UiRoot();
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // --- the tree ---
    // The top container; its size is size().
    [[nodiscard]] UiComponent& view() const { return *view_; }
    UiObject* addChild(UiObjectPtr child) { return view_->addChild(std::move(child)); }
    [[nodiscard]] UiObject* getChild(std::string_view name) const { return view_->getChild(name); }

    // --- scaling and coordinates ---
    void setScreenSize(glm::ivec2 pixels);
    [[nodiscard]] glm::ivec2 screenSize() const { return screen_; }
    void setContentScale(glm::vec2 designSize, UiScaleMode mode);
    [[nodiscard]] glm::vec2 designSize() const { return design_; }
    [[nodiscard]] UiScaleMode scaleMode() const { return mode_; }
    // Screen pixels per UI unit.
    [[nodiscard]] float contentScale() const { return scale_; }
    // The root's size in UI units.
    [[nodiscard]] glm::vec2 size() const { return view_->size(); }
    // Where the root's top-left corner lies on screen, in pixels from the screen's top left.
    [[nodiscard]] glm::vec2 offset() const { return offset_; }
    [[nodiscard]] glm::vec2 screenToUi(glm::vec2 screen) const;
    [[nodiscard]] glm::vec2 uiToScreen(glm::vec2 ui) const;
    // Global UI coordinates to screen pixels, as a transform (used to draw).
    [[nodiscard]] glm::mat3 uiToScreenMatrix() const;

    // --- pointer ---
    // The top-most touchable shown object at a screen point, or null (also outside the root).
    [[nodiscard]] UiObject* hitTest(glm::vec2 screen) const;
    void pointerDown(glm::vec2 screen);
    void pointerMove(glm::vec2 screen);
    void pointerUp(glm::vec2 screen);
    // The mouse wheel turned `steps` notches (positive: up) with the pointer at a screen point:
    // the innermost scroll pane under the point that can scroll takes it (UiScrollPane::wheel).
    // Nothing while a press is held. Returns whether a pane scrolled.
    bool wheel(glm::vec2 screen, float steps);
    // Feeds this frame's pointer and wheel events of the engine's input.
    void processInput(const engine::Input& input);
    // Whether the pointer is pressed now, and whether that press began on a UI object (so that
    // the game can leave such touches to the UI).
    [[nodiscard]] bool pointerPressed() const { return pressed_; }
    [[nodiscard]] bool touchOnUi() const { return pressed_ && !pressTarget_.expired(); }
    // The object the current press began on, or null.
    [[nodiscard]] UiObject* touchTarget() const;
    // The scroll pane being dragged, or null.
    [[nodiscard]] UiScrollPane* draggedPane() const;

    // --- time ---
    [[nodiscard]] UiTimers& timers() { return timers_; }
    [[nodiscard]] UiTweenManager& tweens() { return tweens_; }
    // Runs timers, then tweens. `unscaledSeconds` is the frame's real length.
    void update(float unscaledSeconds, float timeScale = 1.0f);

    // --- drawing ---
    // Rebuilds and returns this frame's draw list.
    const engine::UiDrawList& buildDrawList();
    [[nodiscard]] const engine::UiDrawList& drawList() const { return drawList_; }

    // One frame with an engine: the renderer's screen size, this frame's input, the frame's
    // unscaled time and time scale, then the draw list, which it hands to the renderer
    // (Renderer::setUiDrawList; withdrawn again when the root goes). Call it once a frame from a
    // behaviour's update, so that the list is ready before the frame renders.
    void frame(engine::Engine& engine);

private:
    void relayout();
    [[nodiscard]] std::vector<UiObjectPtr> chainOf(UiObject* target) const;
    void cancelPress();
    void updateHover(glm::vec2 screen);
    [[nodiscard]] UiPointerEvent eventAt(glm::vec2 screen, UiObject* target) const;

    std::shared_ptr<UiComponent> view_;
    glm::ivec2 screen_{540, 960};
    glm::vec2 design_{kDesignWidth, kDesignHeight};
    UiScaleMode mode_ = UiScaleMode::MatchWidthOrHeight;
    float scale_ = 1.0f;
    glm::vec2 offset_{0.0f};

    bool pressed_ = false;
    glm::vec2 pressScreen_{0.0f};
    glm::vec2 lastScreen_{0.0f};
    bool hasLastScreen_ = false;
    std::weak_ptr<UiObject> pressTarget_;
    std::vector<std::weak_ptr<UiObject>> pressChain_; // target first, then ancestors
    std::weak_ptr<UiComponent> dragOwner_;
    bool dragging_ = false;
    std::vector<std::weak_ptr<UiObject>> hoverChain_;

    UiTimers timers_;
    UiTweenManager tweens_;
    engine::UiDrawList drawList_;
};

} // namespace uikit
