// The tutorial's progress: the flags read from and written to the store, the step the main screen
// and a battle get next, and when the checkers are asked to look again.
#include "game/tutorial/PlayerGuide.h"

#include "engine/prefs/Preferences.h"
#include "engine/runtime/Engine.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/store/GameData.h"
#include "support/EngineFixture.h"

#include <any>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Two labs (the second is the robot) and the levels up to the laboratory's.
constexpr const char* kPlayerGuideKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10}, {"user_level": 2, "level_up_exp": 10},
             {"user_level": 3, "level_up_exp": 10}, {"user_level": 4, "level_up_exp": 10},
             {"user_level": 5, "level_up_exp": 10}, {"user_level": 6, "level_up_exp": 10}],
  "labs": [{"id": 1, "unlock_need": 0}, {"id": 2, "unlock_need": 10}],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

// Drives PlayerGuide with a small config of six levels and two labs. The tests set flags through
// the store or setDone, and where it matters the level, the robot lab's lock and the cash layer
// switch, then compare the step number returned or the count of GUIDE_NEXT events. A returned step
// of 0 means that nothing is due. The state sits behind static accessors and carries over from one
// table row to the next, so each loop sets what its case depends on before asking.
class PlayerGuideTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kPlayerGuideKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        // The switch is a static that outlives a test, and some tests leave it on, so it is
        // cleared both here and in TearDown.
        PlayerCashPoint::isEnabled = false;
        EventManager::GetInstance().AddEventListener(GameEvents::GUIDE_NEXT, onNext);
    }
    void TearDown() override {
        // The listener's callback captures this fixture, so it has to leave the event manager
        // before the fixture object is destroyed.
        EventManager::GetInstance().RemoveEventListener(GameEvents::GUIDE_NEXT, onNext);
        PlayerCashPoint::isEnabled = false;
        EngineFixture::TearDown();
    }
    // Exactly these steps are done.
    static void setDone(const std::set<int>& done) {
        // Writes the flags in memory only and saves nothing. Ids missing from the set are put back
        // to false, which clears what an earlier case left.
        for (int id = 1; id <= PlayerGuide::GUID_COUNT; ++id)
            PlayerGuide::inst().guides[id] = done.count(id) != 0;
    }
    // Reads the raw preference with its full key instead of asking PlayerGuide, so the key format
    // is tested too. A key that is absent counts as not done.
    [[nodiscard]] bool stored(int id) {
        return engine().prefs().getInt("TANKORB_guide" + std::to_string(id), 0) == 1;
    }

    int nexts = 0;
    // Turns false at the first event that carries a value and stays false from then on.
    bool nullSender = true;
    // Held as a member so that TearDown can remove the very listener that SetUp added.
    EventListener onNext = EventListener::Bind(this, "PlayerGuideTest.next", [this](const std::any& sender) {
        ++nexts;
        nullSender = nullSender && !sender.has_value();
    });
};

TEST_F(PlayerGuideTest, AFreshStoreHasEveryStepToDoAndIdsOutsideTheMapCountAsDone) {
    const PlayerGuide& guide = PlayerGuide::inst();
    ASSERT_EQ(guide.guides.size(), 17u);
    for (int id = 1; id <= 17; ++id)
        EXPECT_FALSE(guide.isGuideDone(id)) << id;
    for (const int outside : {0, -1, 18, 100})
        EXPECT_TRUE(guide.isGuideDone(outside)) << outside;
}

TEST_F(PlayerGuideTest, FlagsAreReadFromTheirPrefixedKeysAndEveryFlagIsWrittenBack) {
    GameData::SetBool("guide3", true); // an id without a step still takes part
    GameData::SetBool("guide17", true);
    engine().prefs().setInt("guide6", 1); // a bare key is not the tutorial's
    // The flags are read from the store when the instance is built anew, so Reset must come after
    // the writes above, and the reference must be taken after Reset.
    PlayerGuide::Reset();
    PlayerGuide& guide = PlayerGuide::inst();
    EXPECT_TRUE(guide.isGuideDone(3));
    EXPECT_TRUE(guide.isGuideDone(17));
    EXPECT_FALSE(guide.isGuideDone(6));

    guide.SetGuideDone(PlayerGuide::GUIDE_BATTLE_SHOOT_AMMO);
    for (int id = 1; id <= 17; ++id)
        EXPECT_TRUE(engine().prefs().hasKey("TANKORB_guide" + std::to_string(id))) << "saving writes " << id;
    EXPECT_TRUE(stored(6));
    EXPECT_TRUE(stored(3));
    // Step 1 has a key by now, as the loop above shows, but its value is not 1: a save also writes
    // the steps that are still to do.
    EXPECT_FALSE(stored(1));
    PlayerGuide::Reset();
    EXPECT_TRUE(PlayerGuide::inst().isGuideDone(6)) << "read back after a restart";
}

TEST_F(PlayerGuideTest, SettingAStepDoneMarksItAndTheGoalIntroductionAlsoMarksTheStart) {
    struct Case {
        const char* name;
        int id;
        std::set<int> done;
    };
    const Case cases[] = {{"start", 1, {1}},
                          {"goal introduction", 5, {1, 5}},
                          {"shot", 6, {6}},
                          {"endless", 17, {17}},
                          {"an id outside the map", 18, {}},
                          {"none", 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDone({});
        PlayerGuide::inst().SetGuideDone(c.id);
        for (int id = 1; id <= 17; ++id) {
            EXPECT_EQ(PlayerGuide::inst().isGuideDone(id), c.done.count(id) != 0) << id;
            // setDone leaves the store alone, so for the ids outside the map it may still hold
            // step 17 from the case before. Those cases check the flags in memory only. In the
            // other cases the save rewrites every key, which clears the leftovers: after {1, 5},
            // saving step 6 puts 1 and 5 back to not done.
            if (!c.done.empty()) {
                EXPECT_EQ(stored(id), c.done.count(id) != 0) << id;
            }
        }
    }
}

// The order under test is step 1, then 17 if the cash layer is on, then 14, 15 and 16. Step 14
// also needs level 5 and a robot lab that is still locked. With only step 1 done at level 5 and
// the layer on, the answer is 17; once 17 is done too, it is 14.
TEST_F(PlayerGuideTest, TheNextMainScreenStepFollowsTheStartTheCashLayerAndTheLaboratory) {
    struct Case {
        const char* name;
        std::set<int> done;
        int level;
        bool robotLocked;
        bool cashLayer;
        int next;
    };
    const std::set<int> start{1};
    const Case cases[] = {
        {"fresh install", {}, 1, true, false, 1},
        {"fresh install, cash layer on", {}, 1, true, true, 1},
        {"level 4: no laboratory step", start, 4, true, false, 0},
        {"level 5, robot lab locked", start, 5, true, false, 14},
        {"level 5, robot lab unlocked", start, 5, false, false, 0},
        {"lab opened", {1, 14}, 5, true, false, 15},
        {"lab activated", {1, 14, 15}, 6, true, false, 16},
        {"every lab step", {1, 14, 15, 16}, 6, true, false, 0},
        {"cash layer on: endless first", start, 5, true, true, 17},
        {"cash layer on, endless done", {1, 17}, 5, true, true, 14},
        {"cash layer on, level 4", start, 4, true, true, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDone(c.done);
        PlayerData::me().set_level(c.level);
        PlayerLab::Robot()->isLocked = c.robotLocked;
        PlayerCashPoint::isEnabled = c.cashLayer;
        EXPECT_EQ(PlayerGuide::inst().GetNextGuideMain(), c.next);
        EXPECT_EQ(PlayerGuide::inst().isGuideDone(17), c.done.count(17) != 0) << "asking marks nothing";
    }
}

TEST_F(PlayerGuideTest, WithTheCashLayerOffTheEndlessStepIsPassedOverButStaysToDo) {
    // Left waiting, step 17 would stand before the laboratory steps for ever.
    setDone({1});
    PlayerData::me().set_level(PlayerLab::NEED_LEVEL);
    // A precondition for the next check: with the robot lab unlocked, step 14 would not be offered
    // and the answer would be 0.
    ASSERT_TRUE(PlayerLab::Robot()->isLocked);
    EXPECT_EQ(PlayerGuide::inst().GetNextGuideMain(), PlayerGuide::GUIDE_MAIN_LAB_OPEN);
    EXPECT_FALSE(PlayerGuide::inst().isGuideDone(PlayerGuide::GUIDE_MAIN_START_ENDLESS_GAME));
    PlayerCashPoint::isEnabled = true;
    EXPECT_EQ(PlayerGuide::inst().GetNextGuideMain(), PlayerGuide::GUIDE_MAIN_START_ENDLESS_GAME)
        << "it comes once the layer is on";
}

// Some chapters have a step of their own: 1 gives 6, 75 gives 9, 13 gives 10, 48 gives 11, 115
// gives 12 and 136 gives 13. A full gauge gives step 7 only when the chapter has nothing left to
// show. So chapter 1 with a full gauge gives 6 first, and 7 once 6 is done.
TEST_F(PlayerGuideTest, TheBattleStepComesFromTheChapterFirstThenFromTheFilledGauge) {
    struct Case {
        int chapter;
        bool gaugeFull;
        std::set<int> done;
        int step;
    };
    const Case cases[] = {
        {1, false, {}, 6},        {1, false, {6}, 0},     {75, false, {}, 9},       {75, false, {9}, 0},
        {13, false, {}, 10},      {48, false, {}, 11},    {115, false, {}, 12},     {136, false, {}, 13},
        {56, false, {}, 0},       {2, false, {}, 0},      {5, true, {}, 7},         {5, true, {7}, 0},
        {1, true, {}, 6},         {1, true, {6}, 7},      {0, true, {}, 7},         {0, false, {}, 0},
        {13, true, {10, 7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter) + (c.gaugeFull ? ", gauge full" : ""));
        setDone(c.done);
        EXPECT_EQ(PlayerGuide::inst().GetGuideBattle(c.chapter, c.gaugeFull), c.step);
    }
}

// An empty list always sends the event. A list of ids sends it once if at least one of them is
// still to do, not once for each id. Id 99 counts as done, so alone it sends nothing, and beside
// step 14 it does not hold the event back.
TEST_F(PlayerGuideTest, CheckNextGuideAsksTheCheckersOnlyForAStepStillToDo) {
    struct Case {
        const char* name;
        std::vector<int> ids;
        std::set<int> done;
        int nexts;
    };
    const Case cases[] = {{"no step named", {}, {1, 15}, 1},
                          {"step 15 to do", {15}, {}, 1},
                          {"step 15 done", {15}, {15}, 0},
                          {"one of two to do", {15, 16}, {15}, 1},
                          {"both done", {15, 16}, {15, 16}, 0},
                          {"an unknown id", {99}, {}, 0},
                          {"an unknown id beside one to do", {99, 14}, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDone(c.done);
        // Only the counter starts again for each case; nullSender keeps its value, so the check
        // after the loop covers the events of all the cases.
        nexts = 0;
        PlayerGuide::CheckNextGuide(c.ids);
        EXPECT_EQ(nexts, c.nexts);
    }
    EXPECT_TRUE(nullSender) << "\"GUIDE_NEXT\" carries no argument";
}

} // namespace
} // namespace Tankorb
