// A graph: a generated shape (or nothing: an empty graph is a placeholder that still takes
// touches in its box), or the holder of a 3D object shown inside the UI. A held object is drawn
// by the renderer into a texture of the graph's size in pixels (see engine::UiRenderTarget); the
// draw list carries a RenderTexture command for it. By default the graph owns what it holds: a
// held object is destroyed when it is replaced or the graph is disposed.
#pragma once

#include "engine/render/UiDrawList.h"
#include "uikit/UiObject.h"
#include "uikit/UiShape.h"

#include <glm/vec3.hpp>
#include <memory>
#include <optional>

namespace engine {
class GameObject;
}

namespace uikit {

class UiGraph : public UiObject {
public:
    UiGraph();

    void setShape(const UiShape& shape) { shape_ = shape; }
    void clearShape() { shape_.reset(); }
    [[nodiscard]] const std::optional<UiShape>& shape() const { return shape_; }

    // Shows `object` (a scene object; null shows nothing) in place of what was held. With
    // `owns`, the graph destroys it when it is replaced or the graph is disposed. The previous
    // object is destroyed if it was owned; otherwise it is just let go.
    void setHeldObject(engine::GameObject* object, bool owns = true);
    // The held object, or null (also once its destruction has been asked for elsewhere).
    [[nodiscard]] engine::GameObject* heldObject() const;
    // Where the object sits in front of the texture's camera, and its scale.
    void setHeldPlacement(glm::vec3 localPosition, glm::vec3 scale);
    // The render target shared with the draw list; null when nothing is held.
    [[nodiscard]] const std::shared_ptr<engine::UiRenderTarget>& renderTarget() const { return target_; }

    void draw(UiDrawContext& ctx) const override;

protected:
    void onDispose() override;

private:
    void releaseHeld();

    std::optional<UiShape> shape_;
    std::shared_ptr<engine::UiRenderTarget> target_;
    bool owns_ = false;
};

} // namespace uikit
