#include "game/player/PlayerModeEndless.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "game/config/DataConfig.h"
#include "game/store/PlayerPrefs.h"

#include <algorithm>
#include <string_view>

namespace Tankorb {

std::unique_ptr<PlayerModeEndless> PlayerModeEndless::instance;

namespace {
engine::StaticState::Registrar resetEndless{[] { PlayerModeEndless::Destroy(); }};

constexpr std::string_view KEY_CHAPTER_SCORE = "endless_chapterScore";
constexpr std::string_view KEY_TIMES_USED_TODAY = "endless_timesUsedToday";
constexpr std::string_view KEY_LAST_DAY = "endless_lastDay";

engine::Clock& clock() {
    return engine::Engine::get().clock();
}

// Local midnight of the day that holds `t`.
engine::Clock::LocalTime dayOf(engine::Clock::LocalTime t) {
    return engine::Clock::LocalTime(date::floor<date::days>(t));
}
} // namespace

PlayerModeEndless::PlayerModeEndless() : lastDay_(clock().today()) {
    readData();
}

PlayerModeEndless::~PlayerModeEndless() = default;

PlayerModeEndless& PlayerModeEndless::inst() {
    if (!instance)
        instance.reset(new PlayerModeEndless());
    return *instance;
}

void PlayerModeEndless::Destroy() {
    instance.reset();
}

bool PlayerModeEndless::checkDay() {
    const auto today = clock().today();
    if (lastDay_ >= today)
        return false;
    timesUsedToday_ = 0;
    lastDay_ = today;
    return true;
}

void PlayerModeEndless::DoModeStart() {
    // Without this, a run started after midnight with no query in between would add to
    // yesterday's count and then be stored as today's.
    checkDay();
    ++timesUsedToday_;
    lastDay_ = clock().today();
    saveData();
}

void PlayerModeEndless::DoModeEnd(int32_t score) {
    chapterScore_ = std::max(chapterScore_, score);
    saveData();
}

int32_t PlayerModeEndless::GetTimesLeftToday() {
    checkDay();
    return std::max(0, TIMES_MAX_PER_DAY - timesUsedToday_);
}

void PlayerModeEndless::saveData() {
    PlayerPrefs::SetInt(KEY_CHAPTER_SCORE, chapterScore_);
    PlayerPrefs::SetInt(KEY_TIMES_USED_TODAY, timesUsedToday_);
    PlayerPrefs::SetString(KEY_LAST_DAY, engine::Clock::formatLocal(lastDay_));
}

void PlayerModeEndless::readData() {
    chapterScore_ = PlayerPrefs::GetInt(KEY_CHAPTER_SCORE, 0);
    timesUsedToday_ = PlayerPrefs::GetInt(KEY_TIMES_USED_TODAY, 0);
    const auto stored = engine::Clock::parseLocal(PlayerPrefs::GetString(KEY_LAST_DAY));
    const auto today = clock().today();
    if (!stored || dayOf(*stored) < today) {
        timesUsedToday_ = 0;
        lastDay_ = today;
    } else {
        // A day after today (the clock was set back) is kept: the count waits for it.
        lastDay_ = dayOf(*stored);
    }
}

uint64_t PlayerModeEndless::GetAward(int32_t score, bool isNewScore, uint32_t awardVectory) {
    if (score < 5)
        return 0;
    // Whole multiples of 0.5: exact in double, so truncation takes off just the half.
    auto diamonds = static_cast<uint64_t>(static_cast<double>(score / 5) * 0.5 * awardVectory);
    if (isNewScore) {
        if (const DOEndless* row = DataConfig::GetEndless(score))
            diamonds += row->award_diamond;
    }
    return diamonds;
}

} // namespace Tankorb
