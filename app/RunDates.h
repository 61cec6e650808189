// The dates of a run. A headless run takes every date from the engine's settable clock: frozen
// at a start (a fixed day unless --start-date names one) and running with the game's virtual
// time, so that a seed, a start date and a save give the same run whatever the wall clock says.
// A windowed run keeps the wall clock; --start-date moves it to that day at the same time of day.
// A headless run of the built-in player, or of a battle or a mode, asks no time server: its
// network clock is the settable clock too (detected at launch, moved with every turned day).
//
// --days-per-hour N turns the day (DayTurner) every 1/N hour of game time.
#pragma once

#include "engine/util/Clock.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace app {

class RunDates {
public:
    RunDates() = delete;

    // The day a headless run starts on unless told otherwise, and the time of day it starts at.
    static constexpr std::string_view kHeadlessStartDay = "2026-03-02";
    static constexpr std::chrono::hours kHeadlessStartHour{9};

    // "YYYY-MM-DD" (a date that exists) as its local midnight; nothing for any other text.
    [[nodiscard]] static std::optional<engine::Clock::LocalTime> ParseDay(std::string_view text);

    struct Options {
        std::optional<engine::Clock::LocalTime> startDay; // --start-date
        bool headless = true;
        // The run asks no time server: the network clock is the settable clock.
        bool networkClockFromClock = false;
    };
    // Sets the engine's clock (and the network clock) before the first scene loads.
    static void SetUp(engine::Engine& engine, const Options& options);

    // After start-up: with N > 0, an object kept across scene loads turns the day every 1/N hour.
    static void StartTurningDays(engine::Engine& engine, double daysPerHour);
};

} // namespace app
