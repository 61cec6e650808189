#include "game/player/PlayerModeTiaoZhan.h"

#include "engine/core/StaticState.h"
#include "engine/runtime/Engine.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerLabTask.h"
#include "game/store/PlayerPrefs.h"

#include <algorithm>
#include <string_view>

namespace Tankorb {

std::unique_ptr<PlayerModeTiaoZhan> PlayerModeTiaoZhan::instance;

namespace {
engine::StaticState::Registrar resetTiaoZhan{[] { PlayerModeTiaoZhan::Destroy(); }};

constexpr std::string_view KEY_TIMES = "tiaozhan_times";
constexpr std::string_view KEY_CHAPTER_SCORE = "tiaozhan_chapterScore";
constexpr std::string_view KEY_CURR_DATE = "tiaozhan_currDate";
constexpr std::string_view KEY_RESET_TIME = "tiaozhan_resetTime";

engine::Clock& clock() {
    return engine::Engine::get().clock();
}

// Local midnight of the day that holds `t`.
engine::Clock::LocalTime dayOf(engine::Clock::LocalTime t) {
    return engine::Clock::LocalTime(date::floor<date::days>(t));
}
} // namespace

PlayerModeTiaoZhan::PlayerModeTiaoZhan() : currDate_(clock().today()), resetTime_(clock().localNow()) {
    readData();
}

PlayerModeTiaoZhan::~PlayerModeTiaoZhan() = default;

PlayerModeTiaoZhan& PlayerModeTiaoZhan::inst() {
    if (!instance)
        instance.reset(new PlayerModeTiaoZhan());
    return *instance;
}

void PlayerModeTiaoZhan::Destroy() {
    instance.reset();
}

bool PlayerModeTiaoZhan::checkDay() {
    // A day after today (the clock was set back) is left alone until the clock passes it.
    const auto today = clock().today();
    if (currDate_ >= today)
        return false;
    times_ = TIMES_MAX_PER_DAY;
    resetTime_ = clock().localNow();
    chapterScore_ = 0; // the challenge best is a daily best
    currDate_ = today;
    saveData();
    return true;
}

int32_t PlayerModeTiaoZhan::GetTimesInfo(std::chrono::milliseconds& timeUtilReset) {
    if (!checkDay() && times_ <= 0) {
        // No runs left: no pause to show.
        times_ = 0;
        resetTime_ = clock().localNow();
        saveData();
    }
    timeUtilReset = resetTime_ - clock().localNow();
    return times_;
}

void PlayerModeTiaoZhan::DoTiaoZhanStart() {
    // Without this, a start after midnight with no query in between would use (or find none
    // of) yesterday's runs, and the next query would then wipe it and its pause.
    checkDay();
    if (times_ > 0) {
        --times_;
        resetTime_ = clock().localNow() + RESET_SPAN;
    }
    saveData();
}

void PlayerModeTiaoZhan::DoTiaoZhanEnd(int32_t score) {
    checkDay();
    chapterScore_ = std::max(chapterScore_, score);
    saveData();
    PlayerLabTask::AddAmount(PlayerLabTask::CHALLENGE, 1);
    EventManager::GetInstance().DispatchEvent(GameEvents::TIAOZHAN_RUN_END, score);
}

void PlayerModeTiaoZhan::saveData() {
    PlayerPrefs::SetInt(KEY_TIMES, times_);
    PlayerPrefs::SetInt(KEY_CHAPTER_SCORE, chapterScore_);
    PlayerPrefs::SetString(KEY_CURR_DATE, engine::Clock::formatLocal(currDate_));
    PlayerPrefs::SetString(KEY_RESET_TIME, engine::Clock::formatLocal(resetTime_));
}

void PlayerModeTiaoZhan::readData() {
    times_ = PlayerPrefs::GetInt(KEY_TIMES, TIMES_MAX_PER_DAY);
    chapterScore_ = PlayerPrefs::GetInt(KEY_CHAPTER_SCORE, 0);
    const auto date = engine::Clock::parseLocal(PlayerPrefs::GetString(KEY_CURR_DATE));
    currDate_ = date ? dayOf(*date) : clock().today();
    const auto reset = engine::Clock::parseLocal(PlayerPrefs::GetString(KEY_RESET_TIME));
    resetTime_ = reset ? *reset : clock().localNow();
    std::chrono::milliseconds ignored{};
    GetTimesInfo(ignored);
}

uint64_t PlayerModeTiaoZhan::GetAward(int32_t score, uint32_t awardVectory) {
    const float rate = score >= CHAPTER_COUNT ? 1.0f : FAIL_AWARD_RATE;
    const float share = static_cast<float>(std::max(score, 1)) / static_cast<float>(CHAPTER_COUNT);
    const float factor = static_cast<float>(8u * awardVectory);
    const float diamonds = rate * share * factor;
    return static_cast<uint64_t>(diamonds);
}

} // namespace Tankorb
