// The built-in player's finger. It acts only through the engine's input: a pointer down and, a
// moment later, a pointer up at a screen pixel, which the UI toolkit's hit test turns into a press
// and a click of whatever is there, exactly as a person's touch. It never calls a handler.
//
// It waits as a person would: a tap is asked for an object, and happens only once the object is
// something a person could tap (TapFinder), has stood still for a moment (a window's opening
// animation is over, a tween has ended) and a short seeded delay has passed since it was asked
// for (the time a person takes to look). An object that never becomes tappable is given up.
//
// One request at a time; a new request replaces a pending one (so two parts of the player that
// share the finger tell their requests apart by the id each request gets). Update() runs once a
// frame from the player's behaviour with the engine's unscaled time (a paused battle still lets
// the player tap its pause window); the injected events take effect at the start of the next
// frame, and a touch counts as done once the toolkit has taken its release.
#pragma once

#include "engine/util/Random.h"
#include "game/autoplay/TapFinder.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Input;
}

namespace uikit {
class UiObject;
}

namespace Tankorb {

class Tapper {
public:
    struct Timing {
        // Seconds between asking for a tap and the tap, drawn uniformly from [min, max].
        double delayMin = 0.3;
        double delayMax = 0.7;
        // The same for a touch at a chosen pixel (a shot: the player has already looked).
        double touchDelayMin = 0.1;
        double touchDelayMax = 0.25;
        // Seconds the finger stays down.
        double hold = 0.08;
        // Seconds the object must have stood still on the screen before it is tapped.
        double stillFor = 0.15;
        // Seconds after which a request whose object never became tappable is dropped.
        double giveUpAfter = 8.0;
    };

    enum class Outcome {
        None,   // nothing asked yet, or the request is pending
        Tapped, // the finger went down and came up on the object
        GaveUp, // the object was gone or could not be tapped in time
    };

    // Does not own `input`: the engine's, which outlives the player.
    Tapper(engine::Input& input, uint64_t seed, Timing timing);
    Tapper(engine::Input& input, uint64_t seed);
    Tapper(const Tapper&) = delete;
    Tapper& operator=(const Tapper&) = delete;

    // Taps `target` at a point of its own choosing (TapFinder::TapPoint) when a person could.
    // `label` names the tap in the log and in lastLabel(). Returns the request's id.
    uint64_t Tap(const std::shared_ptr<uikit::UiObject>& target, std::string label);
    // Touches `target` at `pixel` (where the touch lands matters: the shooting area), after a
    // seeded delay of [touchDelayMin, touchDelayMax], once the pixel reaches the object. Returns
    // the request's id.
    uint64_t TouchAt(const std::shared_ptr<uikit::UiObject>& target, glm::vec2 pixel, std::string label);
    // Drops a pending request; a finger that is down is lifted.
    void Cancel();

    // Runs the request: `now` is the engine's unscaled time in seconds.
    void Update(double now);

    // A request is pending, or the touch has not landed yet.
    [[nodiscard]] bool Busy() const { return phase_ != Phase::Idle; }
    // How the last request ended, and its id (0 before the first).
    [[nodiscard]] Outcome outcome() const { return outcome_; }
    [[nodiscard]] uint64_t request() const { return request_; }
    // The request `id` is over and ended with a touch.
    [[nodiscard]] bool Tapped(uint64_t id) const {
        return id == request_ && !Busy() && outcome_ == Outcome::Tapped;
    }
    [[nodiscard]] const std::string& lastLabel() const { return label_; }
    // Where the last touch went down.
    [[nodiscard]] std::optional<glm::vec2> lastPixel() const { return lastPixel_; }
    // Touches made so far.
    [[nodiscard]] int taps() const { return taps_; }
    [[nodiscard]] const Timing& timing() const { return timing_; }

private:
    // Lifted: the finger is up; the toolkit takes the release (and the click) in the frame after
    // the one it was injected in, whichever of the two runs first in that frame.
    enum class Phase { Idle, Waiting, Down, Lifted };
    static constexpr int kFramesToLand = 2;
    uint64_t begin(const std::shared_ptr<uikit::UiObject>& target, std::string label, double delay);
    void lift();

    engine::Input& input_;
    engine::Random random_;
    Timing timing_;
    Phase phase_ = Phase::Idle;
    Outcome outcome_ = Outcome::None;
    std::weak_ptr<uikit::UiObject> target_;
    std::string label_;
    std::optional<glm::vec2> fixedPixel_; // TouchAt's pixel
    double delay_ = 0.0;
    // Set by the first Update after a request: times are measured from there.
    std::optional<double> askedAt_;
    double stillSince_ = 0.0;
    std::optional<TapFinder::Rect> lastRect_;
    double downAt_ = 0.0;
    int framesLifted_ = 0;
    glm::vec2 downPixel_{0.0f};
    std::optional<glm::vec2> lastPixel_;
    int taps_ = 0;
    uint64_t request_ = 0;
};

} // namespace Tankorb
