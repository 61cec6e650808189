// The state of the draw walk at one object: the draw list being filled and the transform from the
// object's local UI coordinates to screen pixels (origin bottom left), with the opacity and the
// grayed look inherited from above. Objects append their commands through box(), which turns a
// local box into the command's screen box and rotation.
#pragma once

#include "engine/render/UiDrawList.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace uikit {

class UiObject;

class UiDrawContext {
public:
    // Does not own `list`; it must outlive the context. `toScreen` maps global UI coordinates
    // to screen pixels.
    UiDrawContext(engine::UiDrawList& list, const glm::mat3& toScreen) : list_(&list), matrix_(toScreen) {}

    [[nodiscard]] engine::UiDrawList& list() const { return *list_; }
    [[nodiscard]] const glm::mat3& matrix() const { return matrix_; }
    [[nodiscard]] float alpha() const { return alpha_; }
    [[nodiscard]] bool grayed() const { return grayed_; }

    // The context of `child`, one of the children of the object of this context.
    [[nodiscard]] UiDrawContext forChild(const UiObject& child) const;
    // The context of content shown at `offset` with `scale` inside this object (loaders).
    [[nodiscard]] UiDrawContext forContent(glm::vec2 offset, glm::vec2 scale) const;

    // Appends a command for the local box at `position` of `size`: geometry, `color` (its alpha
    // times the inherited opacity) and the grayed look are filled in.
    engine::UiDrawCommand& box(engine::UiDrawKind kind, glm::vec2 position, glm::vec2 size,
                               glm::vec4 color = glm::vec4(1.0f)) const;
    // Screen pixels per UI unit along the local x axis (for text sizes).
    [[nodiscard]] float pixelScale() const;
    // Whether the local box lies wholly outside the clip in force.
    [[nodiscard]] bool outsideClip(glm::vec2 position, glm::vec2 size) const;
    // Pushes a clip of the local box (its screen bounding box).
    void pushClip(glm::vec2 position, glm::vec2 size) const;

    struct ScreenBox {
        glm::vec2 position{0.0f}; // lower-left corner
        glm::vec2 size{0.0f};
        float rotation = 0.0f; // degrees counter-clockwise
    };
    [[nodiscard]] ScreenBox toScreen(glm::vec2 position, glm::vec2 size) const;

private:
    engine::UiDrawList* list_;
    glm::mat3 matrix_;
    float alpha_ = 1.0f;
    bool grayed_ = false;
};

} // namespace uikit
