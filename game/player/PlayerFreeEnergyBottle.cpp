/*
 * Hands out a daily allowance of energy bottles. DoGet first calls GetTimesInfo, which compares
 * the day of the held date with the engine clock's day and corrects the count, then pays into
 * PlayerLab and writes to PlayerPrefs. readData loads the count without comparing days, so it is
 * current only after GetTimesInfo.
 */
#include "game/player/PlayerFreeEnergyBottle.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "game/player/PlayerLab.h"
#include "game/store/PlayerPrefs.h"

#include <string_view>

namespace Tankorb {

std::unique_ptr<PlayerFreeEnergyBottle> PlayerFreeEnergyBottle::instance;

namespace {
engine::StaticState::Registrar resetPlayerFreeEnergyBottle{[] { PlayerFreeEnergyBottle::Destroy(); }};

// Bare preference keys.
constexpr std::string_view KEY_TIMES_LEFT = "freeEnergyBottle_timesLeftToday";
constexpr std::string_view KEY_GET_DATE = "freeEnergyBottle_getDate";

engine::Clock::LocalTime today() {
    return engine::Engine::get().clock().today();
}

// Drops the time of day, so two moments of one local day compare equal.
date::local_days dayOf(engine::Clock::LocalTime t) {
    return date::floor<date::days>(t);
}
} // namespace

PlayerFreeEnergyBottle& PlayerFreeEnergyBottle::inst() {
    if (!instance) {
        instance.reset(new PlayerFreeEnergyBottle());
        instance->readData();
    }
    return *instance;
}

void PlayerFreeEnergyBottle::Destroy() {
    instance.reset();
}

int PlayerFreeEnergyBottle::GetTimesInfo() {
    const date::local_days getDay = dayOf(theGetDate_);
    const date::local_days thisDay = dayOf(today());
    // The held date is not moved here, so on a new day each call refills to 3 until DoGet pays.
    if (getDay < thisDay)
        timesLeftToday_ = TIMES_EVERY_DAY;
    else if (getDay > thisDay)
        timesLeftToday_ = 0;
    return timesLeftToday_;
}

bool PlayerFreeEnergyBottle::DoGet() {
    bool paid = false;
    if (GetTimesInfo() > 0) {
        --timesLeftToday_;
        PlayerLab& lab = PlayerLab::inst();
        lab.set_energyBottles(lab.energyBottles() + NUM_EACH_TIME);
        // Ends the refilling: 3 became 2 above, and with equal days the next GetTimesInfo keeps 2.
        theGetDate_ = today();
        paid = true;
    }
    saveData();
    return paid;
}

void PlayerFreeEnergyBottle::saveData() {
    PlayerPrefs::SetInt(KEY_TIMES_LEFT, timesLeftToday_);
    PlayerPrefs::SetString(KEY_GET_DATE, engine::Clock::formatLocal(today()));
}

void PlayerFreeEnergyBottle::readData() {
    timesLeftToday_ = PlayerPrefs::GetInt(KEY_TIMES_LEFT, TIMES_EVERY_DAY);
    const auto stored = engine::Clock::parseLocal(PlayerPrefs::GetString(KEY_GET_DATE, ""));
    // Falling back to today makes the days equal, so the count just read stands.
    theGetDate_ = stored ? *stored : today();
}

} // namespace Tankorb
