#include "app/RunDates.h"

#include "app/DayTurner.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameCtrl.h"

namespace app {

using namespace std::chrono;

std::optional<engine::Clock::LocalTime> RunDates::ParseDay(std::string_view text) {
    if (text.size() != 10)
        return std::nullopt;
    // The clock's own reader checks the fields (a month of 1-12, a day of that month).
    return engine::Clock::parseLocal(std::string(text) + " 00:00:00");
}

void RunDates::SetUp(engine::Engine& engine, const Options& options) {
    engine::Clock& clock = engine.clock();
    if (options.headless) {
        const engine::Clock::LocalTime day = options.startDay ? *options.startDay : *ParseDay(kHeadlessStartDay);
        clock.setFixed(day + kHeadlessStartHour);
        // The virtual time of the frames (rounded to the millisecond: it is a sum of frame
        // lengths): the same run gives the same dates, however fast it runs.
        clock.follow([&engine] {
            return round<milliseconds>(duration<double>(engine.time().unscaledTime()));
        });
    } else if (options.startDay) {
        // The wall clock on that day, at the time of day it is now.
        const engine::Clock::LocalTime now = clock.localNow();
        const engine::Clock::LocalTime target = *options.startDay + (now - floor<days>(now));
        clock.setOffset(duration_cast<milliseconds>(engine::Clock::fromLocal(target) - system_clock::now()));
    }
    // Detected from the start: the controller's start-up then sets the network clock's launch
    // moment from the settable clock and sends no request.
    if (options.networkClockFromClock)
        Tankorb::GameCtrl::hasDetectDateTime = true;
}

void RunDates::StartTurningDays(engine::Engine& engine, double daysPerHour) {
    if (daysPerHour <= 0.0)
        return;
    engine::Scene& scene = engine.scene();
    engine::GameObject& object = scene.createObject("DayTurner");
    scene.dontDestroyOnLoad(object);
    object.addBehaviour<DayTurner>(3600.0 / daysPerHour);
}

} // namespace app
