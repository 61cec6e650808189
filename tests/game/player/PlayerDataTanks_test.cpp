// The tank rules of PlayerData: the states of the tanks window, choosing a tank, the unlock after
// a cleared chapter (events, analytics, lab task, the battle going on), the tank a battle takes,
// a new player's sign-in reset, and the tanks after a restart through a save file.
#include "game/player/PlayerData.h"

#include "engine/prefs/Preferences.h"
#include "engine/util/Clock.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "game/player/PlayerSignIn.h"
#include "support/EngineFixture.h"
#include "support/EventRecorder.h"
#include "support/RecordingJavaBridge.h"
#include "support/SaveFileRestart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Tanks 2..6 unlock in levels 1 and 2; tank 6 shares its chapter with tank 5, which comes first
// in the table and so wins. Tank 3 is listed before tank 2.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10}, {"user_level": 2, "level_up_exp": 20}],
  "tanks": [
    {"id": 1, "unlock_stage": 0, "unlock_stage_sub": 1, "freeDiamond_newTank": 0},
    {"id": 3, "unlock_stage": 1, "unlock_stage_sub": 5, "freeDiamond_newTank": 70},
    {"id": 2, "unlock_stage": 1, "unlock_stage_sub": 3, "freeDiamond_newTank": 60},
    {"id": 4, "unlock_stage": 2, "unlock_stage_sub": 3, "freeDiamond_newTank": 80},
    {"id": 5, "unlock_stage": 2, "unlock_stage_sub": 5, "freeDiamond_newTank": 90},
    {"id": 6, "unlock_stage": 2, "unlock_stage_sub": 5, "freeDiamond_newTank": 100}
  ],
  "labs": [{"id": 1, "unlock_need": 0}, {"id": 2, "unlock_need": 10}],
  "lab_tasks": [{"id": 1, "key": "unlockTankLevel", "amount": 4, "award": 2, "cash_point": 0}],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

using Events = std::vector<std::string>;
using TankState = PlayerData::TankState;
using testsupport::RecordingJavaBridge;

// Records the events this model sends.
struct EventLog : testsupport::EventRecorder {
    EventLog() : EventRecorder({GameEvents::PLAYER_USING_TANK_UPDATED, GameEvents::PLAYER_UNLOCK_TANK}) {}
};

class PlayerDataTanksTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
    }

    engine::Preferences& prefs() { return engine().prefs(); }
};

TEST_F(PlayerDataTanksTest, TheTanksWindowStatesFollowUseUnlockAndDistance) {
    PlayerData& p = PlayerData::me();
    p.unlockTankId = 3;
    p.set_usingTankId(2);
    struct Case {
        int grant;
        std::vector<TankState> states; // tanks 1..7
    };
    const Case cases[] = {
        {-1,
         {TankState::Unlocked, TankState::Using, TankState::Unlocked, TankState::LockedPlayable,
          TankState::LockedPlayable, TankState::Hidden, TankState::Hidden}},
        // A granted tank above the owned one is the one in use.
        {5,
         {TankState::Unlocked, TankState::Unlocked, TankState::Unlocked, TankState::LockedPlayable,
          TankState::Using, TankState::Hidden, TankState::Hidden}},
        // A weaker grant does not replace the owned tank.
        {1,
         {TankState::Unlocked, TankState::Using, TankState::Unlocked, TankState::LockedPlayable,
          TankState::LockedPlayable, TankState::Hidden, TankState::Hidden}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grant);
        p.usingTankId_AD = c.grant;
        for (int t = 1; t <= 7; ++t)
            EXPECT_EQ(p.GetTankState(t), c.states[static_cast<size_t>(t - 1)]) << "tank " << t;
    }
}

TEST_F(PlayerDataTanksTest, ChoosingATankTakesOnlyUnlockedOnesAndDropsTheGrant) {
    PlayerData& p = PlayerData::me();
    p.unlockTankId = 3;
    p.usingTankId_AD = 5;
    EventLog log;
    for (int locked : {4, 0, -1}) {
        SCOPED_TRACE(locked);
        EXPECT_FALSE(p.ChooseTank(locked));
        EXPECT_EQ(p.usingTankId(), 1);
        EXPECT_EQ(p.usingTankId_AD, 5);
    }
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(p.ChooseTank(3));
    EXPECT_EQ(p.usingTankId(), 3);
    EXPECT_EQ(p.usingTankId_AD, -1);
    EXPECT_EQ(log.take(), (Events{"PLAYER_USING_TANK_UPDATED"}));
}

TEST_F(PlayerDataTanksTest, AClearedChapterUnlocksItsTankOnlyWhenItIsANewOne) {
    auto& vm = RecordingJavaBridge::Install();
    PlayerData& p = PlayerData::me();
    p.unlockTankId = 2;
    p.set_usingTankId(2);
    p.usingTankId_AD = 4;
    PlayerLab::inst().SetDoingId(2); // a lab book counting "unlockTankLevel", from tank 2

    struct Case {
        int level;
        int chapter;
        int unlocked; // 0: none
        int unlockTankId;
        int usingTankId;
    };
    const Case cases[] = {
        {1, 2, 0, 2, 2}, // no tank at this chapter
        {1, 3, 0, 2, 2}, // tank 2: not above the unlocked one
        {1, 5, 3, 3, 3}, // tank 3: listed before tank 2 but found by its chapter
        {2, 5, 5, 5, 5}, // tanks 5 and 6 share the chapter: the first in the table wins
        {2, 3, 0, 5, 5}, // tank 4: already passed
        {9, 1, 0, 5, 5},
    };
    int lastTaskAmount = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "_" + std::to_string(c.chapter));
        EventLog log;
        vm.calls.clear();
        const DOTank* tank = p.UnlockTankInStage(c.level, c.chapter);
        EXPECT_EQ(tank ? tank->id : 0, c.unlocked);
        EXPECT_EQ(p.unlockTankId, c.unlockTankId);
        EXPECT_EQ(p.usingTankId(), c.usingTankId);
        if (c.unlocked) {
            EXPECT_EQ(log.take(), (Events{"PLAYER_USING_TANK_UPDATED", "PLAYER_UNLOCK_TANK"}));
            ASSERT_EQ(vm.calls.size(), 1u);
            EXPECT_EQ(vm.calls[0], (RecordingJavaBridge::Call{"TJCustomEvent",
                                                              RecordingJavaBridge::Returns::Void,
                                                              {"unlocktank_" + std::to_string(c.unlocked)}}));
            lastTaskAmount = std::min(c.unlockTankId, 4); // held at the task's target
        } else {
            EXPECT_TRUE(log.take().empty());
            EXPECT_TRUE(vm.calls.empty());
        }
        EXPECT_EQ(PlayerLabTask::doing()->GetAmount("unlockTankLevel"), static_cast<uint64_t>(lastTaskAmount))
            << "the lab task holds the highest unlocked tank";
    }
    EXPECT_EQ(PlayerLabTask::doing()->GetState("unlockTankLevel"), PlayerLabTask::State::DONE);
    EXPECT_EQ(p.usingTankId_AD, 4) << "an unlock leaves the grant to the battle start";
    EXPECT_EQ(p.UnlockTankInStage(9, 9), nullptr);
}

TEST_F(PlayerDataTanksTest, ABattleTakesTheLargerTankAndUsesTheGrantUp) {
    PlayerData& p = PlayerData::me();
    struct Case {
        int owned;
        int grant;
        int taken;
    };
    for (const Case& c : {Case{1, -1, 1}, Case{2, 5, 5}, Case{4, 3, 4}}) {
        SCOPED_TRACE(std::to_string(c.owned) + "/" + std::to_string(c.grant));
        p.set_usingTankId(c.owned);
        p.usingTankId_AD = c.grant;
        EXPECT_EQ(p.TakeBattleTankId(), c.taken);
        EXPECT_EQ(p.usingTankId_AD, -1);
        EXPECT_EQ(p.usingTankId(), c.owned);
    }
}

TEST_F(PlayerDataTanksTest, ANewPlayerStartsTheSignInLadderAgain) {
    const std::string today = PlayerSignIn::TodayText();
    struct Case {
        bool returning;
        int count;
        bool signedToday;
    };
    for (const Case& c : {Case{false, 0, false}, Case{true, 4, true}}) {
        SCOPED_TRACE(c.returning);
        PlayerData::Destroy();
        PlayerSignIn::Destroy();
        prefs().deleteAll();
        if (c.returning)
            prefs().setInt("isNewPlayer", 0);
        prefs().setInt("signedDayCount", 4);
        prefs().setString("signedLastDay", today);
        (void)PlayerData::me();
        EXPECT_EQ(PlayerSignIn::inst().signedDayCount(), c.count);
        EXPECT_EQ(PlayerSignIn::inst().signedToday(), c.signedToday);
        // What is left in the save file does not come back with the next start.
        PlayerSignIn::Destroy();
        EXPECT_EQ(PlayerSignIn::inst().signedDayCount(), c.count);
        EXPECT_EQ(PlayerSignIn::inst().signedToday(), c.signedToday);
    }
}

TEST_F(PlayerDataTanksTest, AnUnlockedTankComesBackAfterARestart) {
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    {
        PlayerData& p = PlayerData::me();
        ASSERT_NE(p.UnlockTankInStage(2, 3), nullptr);
        ASSERT_TRUE(p.ChooseTank(2));
        p.usingTankId_AD = 3;
        ASSERT_TRUE(p.SaveAllPlayerData());
    }
    save.restart(kKwib);
    PlayerData& p = PlayerData::me();
    EXPECT_EQ(p.unlockTankId, 4);
    EXPECT_EQ(p.usingTankId(), 2);
    EXPECT_EQ(p.usingTankId_AD, 3);
    EXPECT_EQ(p.GetTankState(3), TankState::Using);
    EXPECT_EQ(p.GetTankState(7), TankState::Hidden);
}

} // namespace
} // namespace Tankorb
