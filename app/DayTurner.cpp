/*
 * Moves the engine's clock, and a detected network clock, on by a day whenever unscaled time
 * passes the next planned turn.
 */
#include "app/DayTurner.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Clock.h"
#include "game/core/GameCtrl.h"

#include <chrono>

namespace app {

DayTurner::DayTurner(double interval) : interval_(interval), nextTurn_(interval) {}

void DayTurner::update() {
    engine::Engine& engine = engine::Engine::get();
    // Turns that fell into one long frame all happen, one day each.
    while (engine.time().unscaledTime() >= nextTurn_) {
        // Steps from the planned moment, so turns do not drift: with interval 10, a frame at 25
        // turns two days and leaves 30 next. An interval of 0 would never leave the loop.
        nextTurn_ += interval_;
        ++daysTurned_;
        engine.clock().advance(std::chrono::hours{24});
        if (Tankorb::GameCtrl::hasDetectDateTime)
            Tankorb::GameCtrl::datetimeStart += std::chrono::hours{24};
        engine::log("DayTurner: today is " + engine::Clock::formatLocal(engine.clock().today()).substr(0, 10));
    }
}

} // namespace app
