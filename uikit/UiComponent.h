// A container: an ordered list of children (later ones are drawn over earlier ones and hit
// first), the controllers that drive them and the transitions that animate them. A component
// built from a package knows its item (packageItem()). It takes touches in its own box only when
// opaque (buttons are); otherwise only its children do. With an overflow other than Visible it
// clips its children to its box; with Scroll it also scrolls them (see UiScrollPane).
#pragma once

#include "uikit/UiObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace uikit {

class UiController;
class UiScrollPane;
class UiTransition;

enum class UiOverflow { Visible, Hidden, Scroll };
enum class UiScrollDirection { Vertical, Horizontal, Both };

class UiComponent : public UiObject {
public:
    UiComponent();
    ~UiComponent() override;

    // --- children ---
    // Adds `child` on top (or at `index`, clamped), taking it from its previous parent. Returns
    // the child (null for a null or disposed child, or for this component itself or one of its
    // ancestors).
    UiObject* addChild(UiObjectPtr child);
    UiObject* addChildAt(UiObjectPtr child, size_t index);
    // Removes a child and returns it (disposed when asked); null when it is not a child here.
    UiObjectPtr removeChild(UiObject* child, bool dispose = false);
    UiObjectPtr removeChildAt(size_t index, bool dispose = false);
    void removeChildren(bool dispose = false);
    [[nodiscard]] size_t numChildren() const { return children_.size(); }
    [[nodiscard]] UiObject* getChildAt(size_t index) const;
    // -1 when not a child here.
    [[nodiscard]] int getChildIndex(const UiObject* child) const;
    void setChildIndex(UiObject* child, size_t index);
    [[nodiscard]] const std::vector<UiObjectPtr>& children() const { return children_; }
    // The shared pointer of a child.
    [[nodiscard]] UiObjectPtr childPtr(const UiObject* child) const;

    // The first direct child of that name, or null.
    [[nodiscard]] UiObject* getChild(std::string_view name) const;
    [[nodiscard]] UiObject* getChildById(std::string_view id) const;
    // Walks "a/b/c" down through named children; null for an empty path, an empty step, or a
    // step that is missing or (before the last) not a component.
    [[nodiscard]] UiObject* getChildByPath(std::string_view path) const;
    template <typename T>
    [[nodiscard]] T* getChildAs(std::string_view pathOrName) const {
        UiObject* o = getChildByPath(pathOrName);
        return o ? dynamic_cast<T*>(o) : nullptr;
    }

    // --- controllers ---
    UiController* addController(std::unique_ptr<UiController> controller);
    [[nodiscard]] UiController* getController(std::string_view name) const;
    [[nodiscard]] UiController* getControllerAt(size_t index) const;
    [[nodiscard]] size_t numControllers() const { return controllers_.size(); }
    // Called by a controller of this component when its page changes: the children follow.
    virtual void applyController(UiController& controller);

    // --- transitions ---
    UiTransition* addTransition(std::unique_ptr<UiTransition> transition);
    [[nodiscard]] UiTransition* getTransition(std::string_view name) const;
    [[nodiscard]] UiTransition* getTransitionAt(size_t index) const;
    [[nodiscard]] size_t numTransitions() const { return transitions_.size(); }

    // --- touch, clipping, scrolling ---
    [[nodiscard]] bool opaque() const { return hitSelf(); }
    void setOpaque(bool o) { setHitSelf(o); }
    [[nodiscard]] UiOverflow overflow() const { return overflow_; }
    // Scroll makes a scroll pane (kept until the overflow changes again).
    void setOverflow(UiOverflow overflow, UiScrollDirection direction = UiScrollDirection::Vertical);
    // The scroll pane, with overflow Scroll; null otherwise.
    [[nodiscard]] UiScrollPane* scrollPane() const { return scrollPane_.get(); }
    // How far the children are shifted in this component (the negated scroll position).
    [[nodiscard]] virtual glm::vec2 childrenOffset() const;
    // The box (from the origin) that holds every shown child: the content a scroll pane scrolls
    // when nobody sets its content size.
    [[nodiscard]] glm::vec2 childrenExtent() const;

    // --- UiObject ---
    [[nodiscard]] UiObject* hitTest(glm::vec2 local) override;
    void draw(UiDrawContext& ctx) const override;

protected:
    void onDispose() override;
    // After children were added or removed.
    virtual void onChildrenChanged() {}
    // Draws what this component shows below its children (loaders' images); nothing by default.
    virtual void drawContent(UiDrawContext& ctx) const { (void)ctx; }
    void drawChildren(UiDrawContext& ctx) const;

private:
    void detach(UiObject& child);

    std::vector<UiObjectPtr> children_;
    std::vector<std::unique_ptr<UiController>> controllers_;
    std::vector<std::unique_ptr<UiTransition>> transitions_;
    UiOverflow overflow_ = UiOverflow::Visible;
    std::unique_ptr<UiScrollPane> scrollPane_;
    bool disposingChildren_ = false;
};

} // namespace uikit
