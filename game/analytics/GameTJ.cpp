/*
 * Translates game happenings into event ids, labels and value maps, and passes them to TJUtils.
 * Level events are keyed by a name built from two ids, chapter results by the chapter id, and
 * video events by a fixed id with the placement's analytics name as label. The only changing state
 * is the chapter last entered, which the sending methods don't read.
 */
#include "game/analytics/GameTJ.h"

#include "engine/core/StaticState.h"
#include "game/analytics/TJUtils.h"

#include <fmt/format.h>

namespace Tankorb {
namespace {
// Static state outlives a single run, so it registers its own reset to 0.
engine::StaticState::Registrar resetGameTJ{[] { GameTJ::chapterId = 0; }};
} // namespace

const std::map<std::string, std::string, std::less<>>& GameTJ::videoAdEvents() {
    // Built on the first call and shared afterwards. The names don't always follow the placement:
    // "level_fail_mfzs" is reported as a revive, and "activity_mfzs" and "activity_video" share
    // one name, so their events can't be told apart by label.
    static const std::map<std::string, std::string, std::less<>> events{
        {"sign_mfzs", "kwib_AD_sign"},
        {"rotary_mfzs", "kwib_AD_rotary"},
        {"buff_mfzs", "kwib_AD_buff"},
        {"home_mfzs", "kwib_AD_home"},
        {"fast_mfzs", "kwib_AD_fast"},
        {"level_up_mfzs", "kwib_AD_level_up"},
        {"goal_mfzs", "kwib_AD_goal"},
        {"tank_mfzs", "kwib_AD_tank"},
        {"gift_mfzs", "kwib_AD_gift"},
        {"skin", "kwib_AD_skin"},
        {"box_mfzs", "kwib_AD_box"},
        {"dj_mfzs", "kwib_AD_dj"},
        {"level_fail_mfzs", "kwib_AD_revive"},
        {"double_mfzs", "kwib_AD_double"},
        {"level_win_mfzs", "kwib_AD_level_win"},
        {"add_fruit_mfzs", "kwib_AD_add_fruit"},
        {"mission_mfzs", "kwib_AD_mission"},
        {"double_speed_mfzs", "kwib_AD_double_speed"},
        {"activity_mfzs", "kwib_AD_activity"},
        {"pass_mfzs", "kwib_AD_pass"},
        {"item_mfzs", "kwib_AD_item"},
        {"qhb", "kwib_AD_qhb"},
        {"award_video", "kwib_AD_award"},
        {"extra_mfzs", "kwib_AD_extra"},
        {"activity_video", "kwib_AD_activity"},
        {"rank_energy_mfzs", "kwib_AD_rank_energy"},
        {"level_continue", "kwib_AD_level_continue"},
        {"double_goal_mfzs", "kwib_AD_double_goal"},
        {"js_new", "kwib_AD_js_new"},
        {"boat_mfzs", "kwib_AD_boat"},
        {"add_vice_mfzs", "kwib_AD_add_vice"},
    };
    return events;
}

std::string GameTJ::levelName(int id, int subLevelId) {
    return fmt::format("kwib{}_{}", id, subLevelId);
}

std::string GameTJ::chapterName() {
    return std::to_string(chapterId);
}

std::string GameTJ::unlockTankName(int id) {
    return fmt::format("unlocktank_{}", id);
}

std::string GameTJ::videoAdEventId(std::string_view adName) {
    const auto& events = videoAdEvents();
    // The map's std::less<> comparator allows a lookup by string_view without building a
    // std::string first.
    auto it = events.find(adName);
    // An empty result is not an error for the callers: TJUtils then sends the event without a
    // label, so an unknown placement is still counted but not identified.
    return it == events.end() ? std::string() : it->second;
}

void GameTJ::Level_Enter(int id, int subLevelId) {
    TJUtils::StartLevel(levelName(id, subLevelId));
}

void GameTJ::Level_Succ(int id, int subLevelId) {
    TJUtils::FinishLevel(levelName(id, subLevelId), "");
}

void GameTJ::Level_Fail(int id, int subLevelId) {
    TJUtils::FailLevel(levelName(id, subLevelId), "");
}

void GameTJ::Chapter_Enter(int id) {
    // Only remembers the id for chapterName(); no event goes out on entering a chapter.
    chapterId = id;
}

// The parameter hides the static member of the same name, so the event carries the id passed in,
// even if another chapter was entered since.
void GameTJ::Chapter_Finish(int chapterId, bool isSucc, int prop_num, int relive_num) {
    // For example, (12, true, 3, 1) sends event "12" with level_finish "success", prop_num "3" and
    // relive_num "1".
    const std::map<std::string, std::string> values{
        {"level_finish", isSucc ? "success" : "fail"},
        {"prop_num", std::to_string(prop_num)},
        {"relive_num", std::to_string(relive_num)},
    };
    TJUtils::TJCustomEvent(std::to_string(chapterId), values);
}

void GameTJ::UnlockTank(int id) {
    TJUtils::TJCustomEvent(unlockTankName(id));
}

void GameTJ::VideoAD_Show(std::string_view adName) {
    TJUtils::TJCustomEvent("onVideoShow", videoAdEventId(adName));
}

void GameTJ::VideoAD_Play(std::string_view adName) {
    TJUtils::TJCustomEvent("onVideoPlay", videoAdEventId(adName));
}

void GameTJ::VideoAD_Success(std::string_view adName) {
    const std::string label = videoAdEventId(adName);
    // A watched video sends both events and a failed one only "onVideoFinish". That event
    // therefore counts every reported ending, and "onVideoCompleted" tells the successes apart.
    TJUtils::TJCustomEvent("onVideoCompleted", label);
    TJUtils::TJCustomEvent("onVideoFinish", label);
}

void GameTJ::VideoAD_Fail(std::string_view adName) {
    TJUtils::TJCustomEvent("onVideoFinish", videoAdEventId(adName));
}

void GameTJ::CustomEvent(std::string_view eventId, std::string_view label) {
    TJUtils::TJCustomEvent(eventId, label);
}

} // namespace Tankorb
