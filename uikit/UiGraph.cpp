/*
 * Draws a shape, a held scene object, or both, with the object on top. The object is reached
 * through a handle inside a render target that is shared with the draw commands, so placement and
 * pixel size written here are seen by whoever holds that target. Replacing the object and
 * disposing the graph both go through releaseHeld.
 */
#include "uikit/UiGraph.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "uikit/UiDrawContext.h"

#include <cmath>

namespace uikit {

UiGraph::UiGraph() = default; // a graph takes touches in its box

void UiGraph::releaseHeld() {
    if (!target_)
        return;
    engine::GameObject* held = target_->object.get();
    // The object may have been destroyed elsewhere, so the handle is checked before asking the
    // scene to destroy it.
    if (owns_ && held && !held->isDestroyed())
        held->scene().destroy(*held);
    // Draw commands may still share this target, so its handle is cleared before the graph lets
    // go.
    target_->object.reset();
    target_.reset();
    owns_ = false;
}

void UiGraph::setHeldObject(engine::GameObject* object, bool owns) {
    // Setting the same object again only changes ownership; going on to releaseHeld would destroy
    // an owned object that is about to be shown.
    if (object && target_ && target_->object.get() == object) {
        owns_ = owns;
        return;
    }
    releaseHeld();
    if (!object)
        return;
    target_ = std::make_shared<engine::UiRenderTarget>();
    target_->object = object->handle();
    owns_ = owns;
}

engine::GameObject* UiGraph::heldObject() const {
    engine::GameObject* o = target_ ? target_->object.get() : nullptr;
    return o && !o->isDestroyed() ? o : nullptr; // destruction asked for counts as gone
}

void UiGraph::setHeldPlacement(glm::vec3 localPosition, glm::vec3 scale) {
    if (!target_)
        return;
    target_->localPosition = localPosition;
    target_->scale = scale;
}

void UiGraph::draw(UiDrawContext& ctx) const {
    if (shape_) {
        engine::UiDrawCommand& c = ctx.box(engine::UiDrawKind::Rect, glm::vec2(0.0f), size(), shape_->color);
        const float px = ctx.pixelScale();
        c.radius = shape_->radius * px;
        c.borderWidth = shape_->borderWidth * px;
        c.borderColor = shape_->borderColor;
        // This colour is written after box() has returned, so the context's alpha has to be
        // multiplied in here.
        c.borderColor.a *= ctx.alpha();
        c.gradient = shape_->gradient;
        c.gradientVertical = shape_->gradientVertical;
        c.gradientEnd = shape_->gradientEnd;
        c.gradientEnd.a *= ctx.alpha();
    }
    if (heldObject()) {
        engine::UiDrawCommand& c = ctx.box(engine::UiDrawKind::RenderTexture, glm::vec2(0.0f), size());
        // The texture follows the box as drawn, rounded to whole pixels: 99.6 becomes 100.
        target_->pixelSize = glm::ivec2(int(std::lround(c.size.x)), int(std::lround(c.size.y)));
        c.target = target_;
    }
}

void UiGraph::onDispose() {
    releaseHeld();
}

} // namespace uikit
