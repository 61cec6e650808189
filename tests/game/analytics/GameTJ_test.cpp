// GameTJ: the events, labels and maps each operation sends, the names it builds, the analytics
// name of every rewarded-video placement (the table of the analytics design, written out here),
// and the chapter it remembers.
#include "support/EngineFixture.h"
#include "support/RecordingJavaBridge.h"

#include "engine/core/StaticState.h"
#include "game/analytics/GameTJ.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using Tankorb::GameTJ;
using testsupport::RecordingJavaBridge;
using Call = RecordingJavaBridge::Call;
using Returns = RecordingJavaBridge::Returns;

namespace {

// Runs GameTJ's operations against a recording Java bridge and compares what arrives there:
// method, return kind and arguments, in order. SetUp installs the bridge, and each table row
// empties its call list first, so a row is judged by its own calls alone. The names and the
// placement table are checked directly through the functions that build or look them up. The last
// test covers what lasts between calls, the chapter id, and its return to zero on the engine's
// static reset.
class GameTJTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vm = &RecordingJavaBridge::Install();
    }
    // Filled in SetUp from the reference that Install returns; the fixture never deletes it.
    RecordingJavaBridge* vm = nullptr;
};

// The call carries one argument, not an empty second one; the two differ when argument lists are
// compared.
Call event(std::string id) {
    return {"TJCustomEvent", Returns::Void, {std::move(id)}};
}
Call event(std::string id, std::string label) {
    return {"TJCustomEvent", Returns::Void, {std::move(id), std::move(label)}};
}

struct Case {
    const char* operation;
    // Kept as a function so that the operation runs inside the loop, after the list is cleared,
    // and not while the table is being built.
    std::function<void()> run;
    // An empty list is a demand too: Chapter_Enter must send nothing.
    std::vector<Call> expected;
};

TEST_F(GameTJTest, EachOperationSendsItsEvents) {
    // Numbers and flags reach Java as text. Level_Succ(3, 2) sends "kwib3_2" with an empty second
    // argument, and Chapter_Finish(1007, true, 2, 0) sends "1007" with a map holding "success",
    // "2" and "0".
    const std::vector<Case> cases{
        {"Level_Enter",
         [] { GameTJ::Level_Enter(3, 2); },
         {{"startLevel", Returns::Void, {std::string("kwib3_2")}}}},
        {"Level_Succ",
         [] { GameTJ::Level_Succ(3, 2); },
         {{"finishLevel", Returns::Void, {std::string("kwib3_2"), std::string("")}}}},
        {"Level_Fail",
         [] { GameTJ::Level_Fail(12, 5); },
         {{"failLevel", Returns::Void, {std::string("kwib12_5"), std::string("")}}}},
        {"Chapter_Enter", [] { GameTJ::Chapter_Enter(1007); }, {}},
        {"Chapter_Finish won",
         [] { GameTJ::Chapter_Finish(1007, true, 2, 0); },
         {{"TJCustomEvent",
           Returns::Void,
           {std::string("1007"),
            Qs::JavaStringMap{{"level_finish", "success"}, {"prop_num", "2"}, {"relive_num", "0"}}}}}},
        {"Chapter_Finish lost",
         [] { GameTJ::Chapter_Finish(31, false, 0, 1); },
         {{"TJCustomEvent",
           Returns::Void,
           {std::string("31"),
            Qs::JavaStringMap{{"level_finish", "fail"}, {"prop_num", "0"}, {"relive_num", "1"}}}}}},
        {"UnlockTank", [] { GameTJ::UnlockTank(4); }, {event("unlocktank_4")}},
        {"VideoAD_Show",
         [] { GameTJ::VideoAD_Show("level_fail_mfzs"); },
         {event("onVideoShow", "kwib_AD_revive")}},
        {"VideoAD_Play",
         [] { GameTJ::VideoAD_Play("activity_video"); },
         {event("onVideoPlay", "kwib_AD_activity")}},
        {"VideoAD_Success",
         [] { GameTJ::VideoAD_Success("dj_mfzs"); },
         {event("onVideoCompleted", "kwib_AD_dj"), event("onVideoFinish", "kwib_AD_dj")}},
        {"VideoAD_Fail", [] { GameTJ::VideoAD_Fail("skin"); }, {event("onVideoFinish", "kwib_AD_skin")}},
        {"missing placement",
         [] {
             // A placement without an analytics name still sends its events, with the label left
             // out; success keeps both of its events.
             GameTJ::VideoAD_Show("nope");
             GameTJ::VideoAD_Success("nope");
         },
         {event("onVideoShow"), event("onVideoCompleted"), event("onVideoFinish")}},
        {"CustomEvent", [] { GameTJ::CustomEvent("7th_login"); }, {event("7th_login")}},
        {"CustomEvent with label",
         [] { GameTJ::CustomEvent("3rd_login", "day3"); },
         {event("3rd_login", "day3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        vm->calls.clear();
        c.run();
        // The order is compared as well: success sends onVideoCompleted before onVideoFinish,
        // while a failure sends onVideoFinish alone.
        EXPECT_EQ(vm->calls, c.expected);
    }
}

TEST_F(GameTJTest, NamesAreBuiltFromTheirParts) {
    EXPECT_EQ(GameTJ::levelName(3, 2), "kwib3_2");
    EXPECT_EQ(GameTJ::unlockTankName(11), "unlocktank_11");
    EXPECT_EQ(GameTJ::videoAdEventId("activity_mfzs"), "kwib_AD_activity");
    // Two placements share this name, so an analytics name cannot be traced back to a single
    // placement.
    EXPECT_EQ(GameTJ::videoAdEventId("activity_video"), "kwib_AD_activity");
    // The name does not follow from the placement's text: "level_fail_mfzs" becomes
    // "kwib_AD_revive", not a name with "level_fail" in it.
    EXPECT_EQ(GameTJ::videoAdEventId("level_fail_mfzs"), "kwib_AD_revive");
    EXPECT_EQ(GameTJ::videoAdEventId("level_fail"), "") << "an interstitial has no video name";
}

TEST(GameTJNamesTest, EveryVideoPlacementHasItsAnalyticsName) {
    // Placement -> analytics name, as the analytics design's table gives them.
    const std::map<std::string, std::string, std::less<>> expected{
        {"sign_mfzs", "kwib_AD_sign"},
        {"level_win_mfzs", "kwib_AD_level_win"},
        {"rotary_mfzs", "kwib_AD_rotary"},
        {"add_fruit_mfzs", "kwib_AD_add_fruit"},
        {"buff_mfzs", "kwib_AD_buff"},
        {"mission_mfzs", "kwib_AD_mission"},
        {"home_mfzs", "kwib_AD_home"},
        {"double_speed_mfzs", "kwib_AD_double_speed"},
        {"fast_mfzs", "kwib_AD_fast"},
        {"activity_mfzs", "kwib_AD_activity"},
        {"level_up_mfzs", "kwib_AD_level_up"},
        {"pass_mfzs", "kwib_AD_pass"},
        {"goal_mfzs", "kwib_AD_goal"},
        {"item_mfzs", "kwib_AD_item"},
        {"tank_mfzs", "kwib_AD_tank"},
        {"qhb", "kwib_AD_qhb"},
        {"gift_mfzs", "kwib_AD_gift"},
        {"award_video", "kwib_AD_award"},
        {"skin", "kwib_AD_skin"},
        {"extra_mfzs", "kwib_AD_extra"},
        {"box_mfzs", "kwib_AD_box"},
        {"activity_video", "kwib_AD_activity"},
        {"dj_mfzs", "kwib_AD_dj"},
        {"rank_energy_mfzs", "kwib_AD_rank_energy"},
        {"level_fail_mfzs", "kwib_AD_revive"},
        {"level_continue", "kwib_AD_level_continue"},
        {"double_mfzs", "kwib_AD_double"},
        {"double_goal_mfzs", "kwib_AD_double_goal"},
        {"js_new", "kwib_AD_js_new"},
        {"boat_mfzs", "kwib_AD_boat"},
        {"add_vice_mfzs", "kwib_AD_add_vice"},
    };
    // A map silently drops a repeated key from its initializer, so the count shows a placement
    // entered twice.
    ASSERT_EQ(expected.size(), 31u);
    // Equality of the whole map fails on a missing, extra or altered entry. The comparison needs
    // the same map type on both sides, hence std::less<> in the declaration of expected.
    EXPECT_EQ(GameTJ::videoAdEvents(), expected);
    // The table being right does not prove the lookup, so each placement also goes through the
    // function itself.
    for (const auto& [placement, name] : expected)
        EXPECT_EQ(GameTJ::videoAdEventId(placement), name) << placement;
}

TEST_F(GameTJTest, TheEnteredChapterIsRememberedUntilTheReset) {
    // With no chapter entered the name is the text of id 0, not an empty string.
    EXPECT_EQ(GameTJ::chapterName(), "0");
    GameTJ::Chapter_Enter(1007);
    EXPECT_EQ(GameTJ::chapterId, 1007);
    EXPECT_EQ(GameTJ::chapterName(), "1007");
    // The id is static and would outlast the test; resetAll is what brings it back to 0.
    engine::StaticState::resetAll();
    EXPECT_EQ(GameTJ::chapterId, 0);
}

} // namespace
