// An image: a generated shape, or a picture file of a package (drawn as a textured quad), tinted
// by a colour and optionally cut by a fill amount (horizontal, vertical or radial; progress bars
// and gauges use it). It takes no touches unless made touchable (setHitSelf through the package's
// "touchable": true).
#pragma once

#include "engine/render/UiDrawList.h"
#include "uikit/UiObject.h"
#include "uikit/UiShape.h"

#include <optional>
#include <string>

namespace uikit {

class UiImage : public UiObject {
public:
    UiImage();

    // A shape instead of a picture.
    void setShape(const UiShape& shape);
    [[nodiscard]] const std::optional<UiShape>& shape() const { return shape_; }
    // A picture file: `texturePath` relative to the asset root, with its ending
    // ("UI/Tankorb/diamond.png"). Replaces a shape.
    void setTexture(std::string texturePath);
    [[nodiscard]] const std::string& texturePath() const { return texturePath_; }
    void clear();

    // Multiplies the picture (or replaces the shape's colour when set through setShape).
    [[nodiscard]] glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }

    [[nodiscard]] const engine::UiFill& fill() const { return fill_; }
    void setFill(const engine::UiFill& fill) { fill_ = fill; }
    [[nodiscard]] float fillAmount() const { return fill_.amount; }
    void setFillAmount(float amount);

    // Takes touches in its box (images do not by default).
    void setTouchableBox(bool t) { setHitSelf(t); }

    void draw(UiDrawContext& ctx) const override;

private:
    std::optional<UiShape> shape_;
    std::string texturePath_;
    glm::vec4 color_{1.0f};
    engine::UiFill fill_;
};

} // namespace uikit
