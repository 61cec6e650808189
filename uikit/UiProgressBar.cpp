/*
 * Shows a number within a range as the width, height or fill of bar children and as a title text.
 * The setters store what they are given and end in update(), which looks the children up by name
 * again and skips those that are absent. Scaling works from remembered full sizes, so these must
 * be taken before a bar is first shrunk; update() sees to that through captured_.
 */
#include "uikit/UiProgressBar.h"

#include "uikit/UiImage.h"
#include "uikit/UiTween.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace uikit {
namespace {

std::string number(float v) {
    // Whole values without decimals ("3/10"), others with up to two.
    if (std::abs(v - std::round(v)) < 1e-4f)
        return fmt::format("{}", static_cast<long long>(std::llround(v)));
    // 2.5 becomes "2.50" and then "2.5". 2.999 rounds to "3.00", so the point has to go as well;
    // until then it stops the loop from eating zeros of the whole part.
    std::string s = fmt::format("{:.2f}", v);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

void UiProgressBar::setMin(float min) {
    min_ = min;
    update();
}

void UiProgressBar::setMax(float max) {
    max_ = max;
    update();
}

void UiProgressBar::setValue(float value) {
    value_ = value;
    update();
}

void UiProgressBar::setTitleType(UiProgressTitle type) {
    titleType_ = type;
    update();
}

// An empty or reversed range gives 0 instead of a division by zero. value_ itself is not clamped:
// 25 in 10..20 fills the bar fully, yet the title still reads 25.
float UiProgressBar::ratio() const {
    if (max_ <= min_)
        return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

// Starts from the value shown now; earlier tweens are ended first so that two do not write the
// value in turn.
std::shared_ptr<UiTween> UiProgressBar::tweenValue(float value, float duration) {
    UiTween::killTweens(*this);
    auto t = UiTween::value(value_, value, duration);
    t->setTarget(*this).onUpdate([this](UiTween& tw) { setValue(tw.value().x); });
    return t;
}

void UiProgressBar::captureBars() {
    // Set before update() is called below; otherwise the two methods would call each other without
    // end.
    captured_ = true;
    if (UiObject* bar = getChild("bar"))
        barFullWidth_ = bar->width();
    if (UiObject* bar = getChild("bar_v"))
        barFullHeight_ = bar->height();
    update();
}

void UiProgressBar::onSizeChanged(glm::vec2 oldSize) {
    UiComponent::onSizeChanged(oldSize);
    if (!captured_)
        return;
    const glm::vec2 d = size() - oldSize;
    // Changes the full width, not the shown one: a full width of 200 becomes 250 when the progress
    // bar grows by 50, and update() then applies the ratio.
    barFullWidth_ = std::max(0.0f, barFullWidth_ + d.x);
    barFullHeight_ = std::max(0.0f, barFullHeight_ + d.y);
    update();
}

void UiProgressBar::update() {
    if (!captured_) {
        captureBars(); // calls update() again
        return;
    }
    const float r = ratio();
    if (UiObject* bar = getChild("bar")) {
        auto* image = bar->as<UiImage>();
        if (image && image->fill().method != engine::UiFillMethod::None)
            image->setFillAmount(r);
        else
            bar->setWidth(std::round(barFullWidth_ * r));
    }
    if (UiObject* bar = getChild("bar_v")) {
        auto* image = bar->as<UiImage>();
        if (image && image->fill().method != engine::UiFillMethod::None)
            image->setFillAmount(r);
        else
            bar->setHeight(std::round(barFullHeight_ * r));
    }
    if (UiObject* title = getChild("title")) {
        switch (titleType_) {
        case UiProgressTitle::Percent:
            // Rounds down, so 99.9 shows as 99% and 100% appears only when full; the small addend
            // absorbs float error just below a whole percent.
            title->setText(fmt::format("{}%", static_cast<long long>(std::floor(r * 100.0f + 1e-4f))));
            break;
        case UiProgressTitle::ValueAndMax:
            title->setText(number(value_) + "/" + number(max_));
            break;
        case UiProgressTitle::Value:
            title->setText(number(value_));
            break;
        case UiProgressTitle::Max:
            title->setText(number(max_));
            break;
        }
    }
}

} // namespace uikit
