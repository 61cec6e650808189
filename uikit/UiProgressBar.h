// A progress bar: a component with a value between min and max shown by its child "bar" (its
// width follows the value; an image with a fill method has its fill amount set instead) or
// "bar_v" (its height follows), and optionally its child "title" showing the value as the title
// type says. The bar's designed size is its full size (taken when the package builds the bar, or
// at the first value set in code); resizing the progress bar widens or narrows the full size by the
// same amount.
#pragma once

#include "uikit/UiComponent.h"

#include <memory>

namespace uikit {

class UiTween;

enum class UiProgressTitle { Percent, ValueAndMax, Value, Max };

class UiProgressBar : public UiComponent {
public:
    UiProgressBar() = default;

    [[nodiscard]] float min() const { return min_; }
    [[nodiscard]] float max() const { return max_; }
    [[nodiscard]] float value() const { return value_; }
    void setMin(float min);
    void setMax(float max);
    void setValue(float value);
    [[nodiscard]] UiProgressTitle titleType() const { return titleType_; }
    void setTitleType(UiProgressTitle type);
    // Moves the value to `value` over `duration` seconds (a tween of this bar).
    std::shared_ptr<UiTween> tweenValue(float value, float duration);

    // The shown fraction 0..1.
    [[nodiscard]] float ratio() const;
    // Takes the bar children's current sizes as their full sizes (the builder calls it).
    void captureBars();

protected:
    void onSizeChanged(glm::vec2 oldSize) override;

private:
    void update();

    float min_ = 0.0f;
    float max_ = 100.0f;
    float value_ = 50.0f;
    UiProgressTitle titleType_ = UiProgressTitle::Percent;
    bool captured_ = false;
    float barFullWidth_ = 0.0f;
    float barFullHeight_ = 0.0f;
};

} // namespace uikit
