// A group: a box among its siblings that some of them belong to (UiObject::setGroup). Hiding the
// group hides its members, its alpha fades them, and moving it moves them by the same amount. It
// draws nothing and takes no touches. Groups may belong to groups.
#pragma once

#include "uikit/UiObject.h"

#include <vector>

namespace uikit {

class UiGroup : public UiObject {
public:
    UiGroup();

    // The siblings that belong to this group (directly), in drawing order.
    [[nodiscard]] std::vector<UiObject*> members() const;
    // Sets the group's box to the bounds of its shown members (without moving them); keeps the
    // box when no member is shown.
    void updateBounds();
    [[nodiscard]] UiObject* hitTest(glm::vec2 local) override;

protected:
    void onPositionChanged() override;

private:
    glm::vec2 lastPosition_{0.0f};
    bool movingMembers_ = false;
};

} // namespace uikit
