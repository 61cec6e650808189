// The base of every object of the UI tree: a named box with a position in its parent, a size, a
// pivot about which it scales and rotates, opacity, visibility, an enabled state (a disabled
// object looks grayed and takes no touches) and a touchable state. Objects are shared
// (std::shared_ptr): a component owns its children, and anyone may keep a pointer to an object,
// which stays valid (but disposed) after dispose(). Create objects with std::make_shared or
// through UiPackage.
//
// Coordinates: UI units (the 750 x 1334 design size at content scale 1), origin at the top left,
// y down. "Global" means the coordinates of the UI root. Rotation is in degrees, clockwise as seen.
// Position is the top-left corner of the unscaled box, or the pivot point when the pivot is an
// anchor (setPivot(..., true)).
//
// Main thread only. Callbacks (clicks, pointer events) run inside UiRoot's input handling; a
// callback may dispose any object, including the one it was called for.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {

class UiComponent;
class UiController;
class UiDrawContext;
class UiGear;
class UiGroup;
class UiObject;
struct UiPackageItem;

using ListenerId = uint64_t;

// A pointer (touch or mouse) event as the toolkit delivers it: from the deepest object hit up
// through its ancestors, until a listener stops it.
struct UiPointerEvent {
    glm::vec2 screen{0.0f};     // engine screen pixels, origin bottom left
    glm::vec2 position{0.0f};   // global UI coordinates
    UiObject* target = nullptr; // the deepest object hit when the pointer went down
    bool stopped = false;
    void stopPropagation() { stopped = true; }
};

// How an object follows the size changes of another one (usually its parent): keep the width,
// height or both differences (Width, Height, Size), keep the distance of its right edge to the
// target's right edge (Right), keep its centre on the target's centre (Center), the same
// vertically (Bottom, Middle).
enum class UiRelation { Width, Height, Size, Right, Center, Bottom, Middle };

class UiObject : public std::enable_shared_from_this<UiObject> {
public:
    UiObject();
    virtual ~UiObject();
    UiObject(const UiObject&) = delete;
    UiObject& operator=(const UiObject&) = delete;

    // UI objects alive in the process now (made and not destroyed yet): the soak test watches it
    // for objects that pile up. One thread: the UI's.
    [[nodiscard]] static size_t LiveCount();

    // --- identity ---
    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The element id given by the package (used by translations); empty for objects made in code.
    [[nodiscard]] const std::string& id() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }
    // The package item this object was built from (a component or an image), or null.
    [[nodiscard]] const UiPackageItem* packageItem() const { return packageItem_.get(); }
    // Keeps the item alive while the object lives (the package may be removed meanwhile).
    void setPackageItem(std::shared_ptr<const UiPackageItem> item) { packageItem_ = std::move(item); }
    // Free for the program's own use.
    std::any& data() { return data_; }

    // --- geometry ---
    [[nodiscard]] float x() const { return position_.x; }
    [[nodiscard]] float y() const { return position_.y; }
    [[nodiscard]] glm::vec2 position() const { return position_; }
    void setPosition(float x, float y);
    void setPosition(glm::vec2 p) { setPosition(p.x, p.y); }
    void setX(float x) { setPosition(x, position_.y); }
    void setY(float y) { setPosition(position_.x, y); }
    [[nodiscard]] float width() const { return size_.x; }
    [[nodiscard]] float height() const { return size_.y; }
    [[nodiscard]] glm::vec2 size() const { return size_; }
    // Negative sizes count as 0. Objects that follow this one (relations) are adjusted.
    void setSize(float width, float height);
    void setSize(glm::vec2 s) { setSize(s.x, s.y); }
    void setWidth(float w) { setSize(w, size_.y); }
    void setHeight(float h) { setSize(size_.x, h); }
    // The pivot as a fraction of the size ((0.5, 0.5) is the centre). With asAnchor the position
    // names the pivot point; without, moving the pivot keeps the box where it is.
    [[nodiscard]] glm::vec2 pivot() const { return pivot_; }
    [[nodiscard]] bool pivotAsAnchor() const { return pivotAsAnchor_; }
    void setPivot(float px, float py, bool asAnchor = false);
    [[nodiscard]] glm::vec2 scale() const { return scale_; }
    [[nodiscard]] float scaleX() const { return scale_.x; }
    [[nodiscard]] float scaleY() const { return scale_.y; }
    void setScale(float sx, float sy) { scale_ = {sx, sy}; }
    void setScale(glm::vec2 s) { scale_ = s; }
    [[nodiscard]] float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    // Sets this object's size to the UI root's size.
    void makeFullScreen();
    // Centres the object in its parent (or in the root when it has none).
    void center();

    // --- look and touch ---
    [[nodiscard]] float alpha() const { return alpha_; }
    void setAlpha(float a); // clamped to 0..1
    // The object's own flag. Whether it is shown also depends on controllers and groups:
    // see shown().
    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Visible, not hidden by a controller page, and every group it belongs to is shown.
    [[nodiscard]] bool shown() const;
    // A disabled object (and everything under it) is grayed and takes no touches.
    [[nodiscard]] bool enabled() const { return enabled_; }
    virtual void setEnabled(bool e);
    // Grayed look without disabling (set by setEnabled(false) too).
    [[nodiscard]] bool grayed() const { return grayed_; }
    void setGrayed(bool g) { grayed_ = g; }
    // An untouchable object (and everything under it) is passed over by hit testing.
    [[nodiscard]] bool touchable() const { return touchable_; }
    void setTouchable(bool t) { touchable_ = t; }

    // --- text and icon (meaningful for text fields, labels, buttons and loaders; others ignore) ---
    [[nodiscard]] virtual std::string text() const { return {}; }
    virtual void setText(std::string_view text) { (void)text; }
    [[nodiscard]] virtual std::string icon() const { return {}; }
    virtual void setIcon(std::string_view url) { (void)url; }

    // --- tree ---
    [[nodiscard]] UiComponent* parent() const { return parent_; }
    // Removes this object from its parent without disposing it.
    void removeFromParent();
    // The group this object belongs to (a UiGroup among its siblings), or null.
    [[nodiscard]] UiGroup* group() const;
    void setGroup(const std::shared_ptr<UiGroup>& group);
    // This object and then its ancestors: whether `ancestor` is among them.
    [[nodiscard]] bool isDescendantOf(const UiObject* ancestor) const;
    // A typed view of this object, or null.
    template <typename T>
    [[nodiscard]] T* as() {
        return dynamic_cast<T*>(this);
    }
    template <typename T>
    [[nodiscard]] const T* as() const {
        return dynamic_cast<const T*>(this);
    }

    // --- coordinates ---
    // The transform from this object's local coordinates to its parent's (its children's
    // offset in the parent, a scrolled list for example, included).
    [[nodiscard]] glm::mat3 localToParentMatrix() const;
    // From local to global (root) coordinates.
    [[nodiscard]] glm::mat3 localToGlobalMatrix() const;
    [[nodiscard]] glm::vec2 localToGlobal(glm::vec2 p) const;
    // Global to local; (0, 0) when the transform cannot be inverted (a scale of 0).
    [[nodiscard]] glm::vec2 globalToLocal(glm::vec2 p) const;
    // A point of this object's local space in `target`'s local space (global when null).
    [[nodiscard]] glm::vec2 transformPoint(glm::vec2 p, const UiObject* target) const;

    // --- relations ---
    // Follow `target`'s size changes from now on (see UiRelation). The relation ends when either
    // object is disposed. Does not keep the target alive.
    void addRelation(UiObject& target, UiRelation relation);
    void removeRelations(const UiObject& target);

    // --- controllers (set up by the package builder) ---
    void addGear(std::unique_ptr<UiGear> gear);
    // Follows a change of a controller of the parent: applies the gears tied to it (buttons also
    // update a selection tied to one of its pages). Called by the parent component.
    virtual void followController(const UiController& controller);
    [[nodiscard]] size_t gearCount() const { return gears_.size(); }
    // Set by display gears; shown() reads it.
    void setGearVisible(bool v) { gearVisible_ = v; }

    // --- clicks and pointer events ---
    // A click: the pointer went down and came up on this object (or on things inside it).
    ListenerId onClick(std::function<void()> listener);
    ListenerId onClickEvent(std::function<void(UiPointerEvent&)> listener);
    ListenerId onPointerDown(std::function<void(UiPointerEvent&)> listener);
    ListenerId onPointerUp(std::function<void(UiPointerEvent&)> listener);
    // Removes a listener of any kind; false when there is no such listener here.
    bool removeListener(ListenerId id);
    void clearClickListeners();
    [[nodiscard]] bool hasClickListeners() const;
    // Runs the click handling as if the pointer had clicked this object (without bubbling).
    void performClick();

    // --- life ---
    // Removes the object from its parent, disposes its children, stops its timers, tweens and
    // transitions and drops its listeners. Final; repeated calls do nothing.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }

    // --- used by UiRoot (hit testing, drawing, pointer handling) ---
    // The deepest touchable, shown object at `local` (this object's coordinates), or null.
    [[nodiscard]] virtual UiObject* hitTest(glm::vec2 local);
    // Draws this object; `ctx` already maps its local coordinates to the screen.
    virtual void draw(UiDrawContext& ctx) const;
    enum class PointerPhase { Down, Up, Click, Cancel, Over, Out };
    // Delivers one pointer phase to this object: its own handling (buttons change state, lists
    // select), then its listeners. Returns false when a listener stopped the event.
    bool deliver(PointerPhase phase, UiPointerEvent& event);

protected:
    // Whether a point inside the box counts as a hit on this object itself (images and text do
    // not take touches unless made touchable by the package: see setHitSelf).
    [[nodiscard]] bool hitSelf() const { return hitSelf_; }
    void setHitSelf(bool h) { hitSelf_ = h; }
    [[nodiscard]] bool insideBox(glm::vec2 local) const {
        return local.x >= 0 && local.y >= 0 && local.x < size_.x && local.y < size_.y;
    }
    virtual void onSizeChanged(glm::vec2 oldSize) { (void)oldSize; }
    virtual void onPositionChanged() {}
    virtual void onDispose() {}
    // The object's own reaction to a pointer phase, before listeners run.
    virtual void handlePointer(PointerPhase phase, UiPointerEvent& event) {
        (void)phase;
        (void)event;
    }

private:
    friend class UiComponent;
    struct Listener {
        ListenerId id;
        PointerPhase phase;
        std::function<void(UiPointerEvent&)> fn;
    };
    struct Relation {
        std::weak_ptr<UiObject> target;
        UiRelation kind;
    };
    ListenerId addListener(PointerPhase phase, std::function<void(UiPointerEvent&)> fn);
    void followResize(const UiObject& target, glm::vec2 delta);

    std::string name_;
    std::string id_;
    std::shared_ptr<const UiPackageItem> packageItem_;
    std::any data_;
    glm::vec2 position_{0.0f};
    glm::vec2 size_{0.0f};
    glm::vec2 pivot_{0.0f};
    bool pivotAsAnchor_ = false;
    glm::vec2 scale_{1.0f};
    float rotation_ = 0.0f;
    float alpha_ = 1.0f;
    bool visible_ = true;
    bool gearVisible_ = true;
    bool enabled_ = true;
    bool grayed_ = false;
    bool touchable_ = true;
    bool hitSelf_ = true;
    bool disposed_ = false;
    UiComponent* parent_ = nullptr; // set by UiComponent, which owns this object while it is set
    std::weak_ptr<UiGroup> group_;
    std::vector<Listener> listeners_;
    std::vector<Relation> relations_;                // what this object follows
    std::vector<std::weak_ptr<UiObject>> followers_; // who follows this object
    std::vector<std::unique_ptr<UiGear>> gears_;
};

using UiObjectPtr = std::shared_ptr<UiObject>;

} // namespace uikit
