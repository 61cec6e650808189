// The base of every tutorial overlay: a screen on the layer "Guide", as big as the root, that
// darkens everything but its marked area "op" (a graph) over the control the step points at.
//
// The shade is one picture ("shade": a clear rounded box whose wide border covers the rest of the
// screen) with its inner edge on "op", four touchable strips round "op" ("shadeT", "shadeB",
// "shadeL", "shadeR", empty graphs) and a bright frame ("frame"), laid out again whenever the
// area moves, so the hole always has the area's size. The strips swallow taps outside the hole. Inside it, "op" decides: an
// untouchable "op" lets the tap through to the control below (the start button, the skill
// button, the battle's shooting area); a touchable one takes it for the overlay's own handler.
//
// Life: created by a checker; onUIComlete() places "op" (placeMarkedArea), lays out the shade,
// makes the tip panel (createTip) and subscribes hide() to "GUIDE_DONE". The placement is done
// again every frame, so the hole follows its target while it animates or the screen is resized.
// hide() disposes the tip panel, then the overlay; the owner of the overlay is the overlay's own
// registry (see Open()), which deletes it after the frame.
#pragma once

#include "game/ui/BaseSprite.h"

#include <any>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>

namespace uikit {
class UiObject;
}

namespace Tankorb {

class GuideBaseUI : public BaseSprite {
public:
    // A rectangle in global UI coordinates (the root's).
    struct Area {
        glm::vec2 position{0.0f};
        glm::vec2 size{0.0f};
    };
    // Finds the control a step points at when asked (null while there is none). Called every
    // frame while the overlay is open, so it must only read.
    using TargetFn = std::function<uikit::UiObject*()>;
    using AreaFn = std::function<Area()>;

    ~GuideBaseUI() override;
    GuideBaseUI(const GuideBaseUI&) = delete;
    GuideBaseUI& operator=(const GuideBaseUI&) = delete;

    // The overlay open now (at most one is: every check first closes the open one), or null.
    [[nodiscard]] static GuideBaseUI* current();
    // Keeps `overlay` (made with new) as the open overlay until it hides; an overlay that was
    // still open is hidden first. Returns it.
    template <typename T>
    static T* Open(T* overlay) {
        keep(std::unique_ptr<GuideBaseUI>(overlay));
        return overlay;
    }

    // Ends the step: disposes the tip panel, then the overlay. `sender` is the event's.
    virtual void hide(const std::any& sender);
    // Places the marked area, the shade and the tip again.
    void Refresh();

    void Dispose() override;

    // The tip panel (owned by this overlay), or null.
    BaseSprite* tip = nullptr;
    // The marked area, the child graph "op".
    uikit::UiObject* op = nullptr;
    // Set by the tip panel: places it again over "op" (Refresh() calls it).
    std::function<void()> refreshTip;

    // Places `area` of the overlay over `target`: the same size (`margin` more on every side),
    // at the target's place converted from its parent to the overlay through global
    // coordinates. Nothing when either is null.
    static void placeOver(uikit::UiObject* area, const uikit::UiObject* target, float margin = 0.0f);
    // The same for a rectangle in global coordinates.
    static void placeOver(uikit::UiObject* area, const Area& global, float margin = 0.0f);

protected:
    GuideBaseUI() = default;
    // Builds the package component `componentName` on the layer "Guide"; onUIComlete() runs when
    // it is ready (before this returns). Call it from the constructor of the final class.
    void createOverlay(std::string_view componentName);

    virtual void onUIComlete();
    // Puts "op" over the step's target: over `target` (targetMargin more on every side) when
    // one is given; otherwise where the design has it.
    virtual void placeMarkedArea();
    // Makes the tip panel (the default has none); it becomes `tip`.
    virtual BaseSprite* createTip() { return nullptr; }
    // Lays the shade strips and the frame round "op".
    void layoutShade();

    // The control the marked area covers (unset: "op" stays as designed).
    TargetFn target;
    float targetMargin = 0.0f;

private:
    static void keep(std::unique_ptr<GuideBaseUI> overlay);
    void place();
};

} // namespace Tankorb
