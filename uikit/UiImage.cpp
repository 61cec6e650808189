/*
 * Draws either a generated shape or a textured quad, both tinted by color_ and cut by fill_. The
 * setters keep at most one of the two sources, and draw tries the shape first.
 */
#include "uikit/UiImage.h"

#include "uikit/UiDrawContext.h"

#include <algorithm>

namespace uikit {

UiImage::UiImage() {
    setHitSelf(false);
}

void UiImage::setShape(const UiShape& shape) {
    shape_ = shape;
    texturePath_.clear();
}

void UiImage::setTexture(std::string texturePath) {
    texturePath_ = std::move(texturePath);
    shape_.reset();
}

void UiImage::clear() {
    shape_.reset();
    texturePath_.clear();
}

void UiImage::setFillAmount(float amount) {
    fill_.amount = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::draw(UiDrawContext& ctx) const {
    // A fill cut down to nothing needs no command; without a fill method the amount is ignored.
    if (fill_.method != engine::UiFillMethod::None && fill_.amount <= 0.0f)
        return;
    if (shape_) {
        // The tint multiplies the shape's fill and gradient end, while the border keeps its own
        // colour.
        engine::UiDrawCommand& c =
            ctx.box(engine::UiDrawKind::Rect, glm::vec2(0.0f), size(), shape_->color * color_);
        // Shape measures are in UI units and the command wants pixels: at a scale of 2, a radius
        // of 4 becomes 8.
        const float px = ctx.pixelScale();
        c.radius = shape_->radius * px;
        c.borderWidth = shape_->borderWidth * px;
        c.borderColor = shape_->borderColor;
        c.borderColor.a *= ctx.alpha();
        c.gradient = shape_->gradient;
        c.gradientVertical = shape_->gradientVertical;
        c.gradientEnd = shape_->gradientEnd * color_;
        c.gradientEnd.a *= ctx.alpha();
        c.fill = fill_;
        return;
    }
    if (texturePath_.empty())
        return;
    engine::UiDrawCommand& c = ctx.box(engine::UiDrawKind::Image, glm::vec2(0.0f), size(), color_);
    c.texturePath = texturePath_;
    c.fill = fill_;
}

} // namespace uikit
