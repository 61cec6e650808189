/*
 * Runs one tap request at a time through waiting, finger down and finger up, moved on by Update
 * once a frame. Tap and TouchAt both start through begin, which replaces whatever was pending and
 * hands out a new id. Update then waits until the target is still and reachable, injects the
 * press, and after the hold time the release.
 */
#include "game/autoplay/Tapper.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {
namespace {

// Screen rects closer than this (pixels) count as the same: an object standing still.
constexpr float kStillPixels = 0.5f;

// Two missing rects count as equal, so an object that stays off the screen is "still"; the search
// for a pixel is what holds the tap back then.
bool sameRect(const std::optional<TapFinder::Rect>& a, const std::optional<TapFinder::Rect>& b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    const glm::vec2 dMin = glm::abs(a->min - b->min);
    const glm::vec2 dMax = glm::abs(a->max - b->max);
    return dMin.x < kStillPixels && dMin.y < kStillPixels && dMax.x < kStillPixels && dMax.y < kStillPixels;
}

} // namespace

Tapper::Tapper(engine::Input& input, uint64_t seed, Timing timing)
    : input_(input), random_(seed), timing_(timing) {}

Tapper::Tapper(engine::Input& input, uint64_t seed) : Tapper(input, seed, Timing{}) {}

uint64_t Tapper::begin(const std::shared_ptr<uikit::UiObject>& target, std::string label, double delay) {
    // The old press needs its release before its state is overwritten, or the pointer would stay
    // down.
    if (phase_ == Phase::Down)
        lift();
    ++request_;
    target_ = target;
    label_ = std::move(label);
    delay_ = delay;
    askedAt_.reset();
    lastRect_.reset();
    fixedPixel_.reset();
    outcome_ = Outcome::None;
    phase_ = target ? Phase::Waiting : Phase::Idle;
    // A null target still uses up an id and ends at once as GaveUp, so the caller never sees it as
    // busy.
    if (!target)
        outcome_ = Outcome::GaveUp;
    return request_;
}

uint64_t Tapper::Tap(const std::shared_ptr<uikit::UiObject>& target, std::string label) {
    const double delay = random_.range(float(timing_.delayMin), float(timing_.delayMax));
    return begin(target, std::move(label), delay);
}

uint64_t Tapper::TouchAt(const std::shared_ptr<uikit::UiObject>& target, glm::vec2 pixel, std::string label) {
    const double delay = random_.range(float(timing_.touchDelayMin), float(timing_.touchDelayMax));
    const uint64_t id = begin(target, std::move(label), delay);
    // Must follow begin, which clears the fixed pixel of the request before.
    fixedPixel_ = pixel;
    return id;
}

void Tapper::Cancel() {
    if (phase_ == Phase::Down)
        lift();
    // The outcome of a dropped request stays None, so Tapped is false for its id.
    phase_ = Phase::Idle;
}

void Tapper::lift() {
    input_.injectPointerUp(downPixel_.x, downPixel_.y);
}

void Tapper::Update(double now) {
    switch (phase_) {
    case Phase::Idle:
        return;
    case Phase::Down:
        if (now - downAt_ >= timing_.hold) {
            lift();
            phase_ = Phase::Lifted;
            framesLifted_ = 0;
        }
        return;
    case Phase::Lifted:
        // The Update that lifts the finger sets the count to 0; the next makes it 1, and the
        // second after the lift reports Tapped.
        if (++framesLifted_ >= kFramesToLand) {
            phase_ = Phase::Idle;
            outcome_ = Outcome::Tapped;
        }
        return;
    case Phase::Waiting:
        break;
    }

    if (!askedAt_) {
        askedAt_ = now;
        stillSince_ = now;
    }
    std::shared_ptr<uikit::UiObject> target = target_.lock();
    // Tested before any tap, and the seeded delay counts towards the limit. The weak pointer lets
    // the target die while the request waits.
    if (!target || target->isDisposed() || now - *askedAt_ >= timing_.giveUpAfter) {
        engine::log("Tapper gives up " + label_);
        phase_ = Phase::Idle;
        outcome_ = Outcome::GaveUp;
        return;
    }
    // Still: the same place on the screen as the frame before, for a while.
    std::optional<TapFinder::Rect> rect = TapFinder::ScreenRect(*target);
    // Any movement restarts the still time. With a delay of 0.5 and stillFor 0.15, a request first
    // seen at 10.0 whose window last moves at 10.6 can press from 10.75, not from 10.5.
    if (!sameRect(rect, lastRect_))
        stillSince_ = now;
    lastRect_ = rect;
    if (now - *askedAt_ < delay_ || now - stillSince_ < timing_.stillFor)
        return;

    std::optional<glm::vec2> pixel;
    if (fixedPixel_) {
        if (TapFinder::IsSeen(*target) && TapFinder::Reaches(*target, *fixedPixel_))
            pixel = fixedPixel_;
    } else {
        pixel = TapFinder::TapPoint(*target, &random_);
    }
    if (!pixel)
        return; // not tappable yet: covered, hidden or disabled for now

    downPixel_ = *pixel;
    lastPixel_ = pixel;
    downAt_ = now;
    ++taps_;
    input_.injectPointerDown(pixel->x, pixel->y);
    phase_ = Phase::Down;
}

} // namespace Tankorb
