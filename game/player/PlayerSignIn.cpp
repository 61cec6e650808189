/*
 * Holds the sign-in count and the date text of the last sign-in, and moves both forward at most
 * once for a given date. signedToday() compares the stored text with the clock, signedDayCount()
 * uses that answer to hide a finished ladder, and DoSignIn() builds on both before it saves and
 * sends its event.
 */
#include "game/player/PlayerSignIn.h"

#include "engine/core/StaticState.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Clock.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/store/PlayerPrefs.h"

#include <string_view>

namespace Tankorb {

std::unique_ptr<PlayerSignIn> PlayerSignIn::instance;

namespace {
engine::StaticState::Registrar resetPlayerSignIn{[] { PlayerSignIn::Destroy(); }};

// Bare preference keys.
constexpr std::string_view KEY_DAY_COUNT = "signedDayCount";
constexpr std::string_view KEY_LAST_DAY = "signedLastDay";

// Days of the ladder; a count above it starts again on the next day.
constexpr int LADDER_DAYS = 7;
} // namespace

PlayerSignIn& PlayerSignIn::inst() {
    if (!instance) {
        instance.reset(new PlayerSignIn());
        instance->readData();
    }
    return *instance;
}

void PlayerSignIn::Destroy() {
    instance.reset();
}

std::string PlayerSignIn::TodayText() {
    // formatLocal gives "YYYY-MM-DD HH:MM:SS"; the date is the part before the space.
    return engine::Clock::formatLocal(engine::Engine::get().clock().today()).substr(0, 10);
}

bool PlayerSignIn::signedToday() const {
    return !signedLastDay_.empty() && signedLastDay_ == TodayText();
}

int PlayerSignIn::signedDayCount() const {
    // A count of 7 still reads 7 on the day it was reached, then 0 once the date differs.
    if (signedDayCount_ >= LADDER_DAYS && !signedToday())
        return 0;
    return signedDayCount_;
}

void PlayerSignIn::DoSignIn() {
    if (signedToday())
        return;
    // Uses the method and not the field: after a full ladder it gives 0 + 1 = 1, where the field
    // would give 8.
    signedDayCount_ = signedDayCount() + 1;
    saveData();
    EventManager::GetInstance().DispatchEvent(GameEvents::PLAYER_SIGNED_IN);
}

void PlayerSignIn::ResetForNewPlayer() {
    signedDayCount_ = 0;
    signedLastDay_.clear();
    PlayerPrefs::SetInt(KEY_DAY_COUNT, 0);
    PlayerPrefs::SetString(KEY_LAST_DAY, "");
}

void PlayerSignIn::saveData() {
    // Saving also marks today as signed, which is why ResetForNewPlayer writes its keys itself.
    signedLastDay_ = TodayText();
    PlayerPrefs::SetInt(KEY_DAY_COUNT, signedDayCount_);
    PlayerPrefs::SetString(KEY_LAST_DAY, signedLastDay_);
}

void PlayerSignIn::readData() {
    signedDayCount_ = PlayerPrefs::GetInt(KEY_DAY_COUNT, 0);
    signedLastDay_ = PlayerPrefs::GetString(KEY_LAST_DAY, "");
}

} // namespace Tankorb
