// PlayerData: a fresh install, reading a saved player (and bad saved values), the level and
// experience rules, the diamond operations, the events, saving, and a restart through a
// save file.
#include "game/player/PlayerData.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/Preferences.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "support/EngineFixture.h"
#include "support/EventRecorder.h"
#include "support/WithRequiredTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tankorb {
namespace {

// Three user levels: 10 experience to level 2 (which pays 50 diamonds), 20 to level 3 (80).
constexpr const char* kKwib = R"({
  "levels": [
    {"user_level": 1, "level_up_exp": 10, "reward_diamond": 0},
    {"user_level": 2, "level_up_exp": 20, "reward_diamond": 50},
    {"user_level": 3, "level_up_exp": 30, "reward_diamond": 80}
  ],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

using Events = std::vector<std::string>;

// Records the events this model sends.
struct EventLog : testsupport::EventRecorder {
    // The recorder takes only these three events, so the exact lists compared in the tests leave
    // out whatever else the model sends. Each take() hands over what came in since the last one.
    EventLog()
        : EventRecorder({GameEvents::PLAYER_INFO_UPDATED, GameEvents::PLAYER_LEVEL_UP,
                         GameEvents::PLAYER_USING_TANK_UPDATED}) {}
};

class PlayerDataTest : public testsupport::EngineFixture {
protected:
    // The base SetUp comes first because the engine must exist before the tables are loaded. The
    // tables go in before a test first calls me(), so the level thresholds come from the text
    // above. The load returns an error on failure and an empty value on success.
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
    }

    engine::Preferences& prefs() { return engine().prefs(); }

    // A player who has saved before, with the given bare keys.
    void storeReturningPlayer(int exp, int level, const char* diamond) {
        // The zero marks the other keys as the player's own. Without it the read would ignore them
        // and start a new player. Call this before the me() that is meant to read the values.
        prefs().setInt("isNewPlayer", 0);
        prefs().setInt("exp", exp);
        prefs().setInt("level", level);
        prefs().setString("diamond", diamond);
    }
};

TEST_F(PlayerDataTest, AFreshInstallStartsWithTheNewPlayerValuesAndIgnoresStoredTanks) {
    // The grouping comma is accepted when the text is parsed: "2,000" becomes a balance of 2000.
    // The value must be set before the first me(), which is where it is read.
    DataConfig::NEW_PLAYER_DIAMOND = "2,000";
    // Keys left by someone else: without "isNewPlayer" = 0 they are not the player's.
    prefs().setInt("exp", 5);
    prefs().setInt("level", 3);
    prefs().setString("diamond", "999");
    prefs().setInt("finishChapter", 9);
    prefs().setInt("usingTankId", 3);
    prefs().setInt("unlockTankId", 4);
    prefs().setInt("usingTankId_AD", 2);

    // The log has to exist before me(), because the first call reads the player and sends its
    // events while doing so.
    EventLog log;
    PlayerData& p = PlayerData::me();
    EXPECT_EQ(p.level(), 1);
    EXPECT_EQ(p.expNextLevel(), 10);
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(p.diamond.ToString(), "2000");
    EXPECT_EQ(p.finishChapter, 0);
    EXPECT_EQ(p.usingTankId(), 1);
    EXPECT_EQ(p.unlockTankId, 1);
    EXPECT_EQ(p.usingTankId_AD, -1);
    EXPECT_TRUE(p.isNewPlayerForHongbao);
    EXPECT_EQ(log.take(), (Events{"PLAYER_INFO_UPDATED", "PLAYER_INFO_UPDATED"}))
        << "the level setter's update, then the read's; no tank event";
}

TEST_F(PlayerDataTest, OnlyAStoredZeroMarksAReturningPlayer) {
    struct Case {
        std::optional<int> isNewPlayer;
        bool isNew;
    };
    // A missing key and a stored 1 both count as new, while 0 and 2 both count as returning. A new
    // player's finishChapter starts at 0 although 7 is stored.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        // Destroy makes the next me() read again, and deleteAll removes the mark of the case
        // before. Without either, the missing-key case would see an older value.
        PlayerData::Destroy();
        prefs().deleteAll();
        if (c.isNewPlayer)
            prefs().setInt("isNewPlayer", *c.isNewPlayer);
        prefs().setInt("finishChapter", 7);
        EXPECT_EQ(PlayerData::me().finishChapter, c.isNew ? 0 : 7);
        // A second read gives the same answer as the first, so reading does not itself store the
        // mark that turns a new player into a returning one.
        EXPECT_EQ(PlayerData::me().ReadPlayerData(), c.isNew);
    }
}

TEST_F(PlayerDataTest, AReturningPlayerIsReadFromTheBareKeys) {
    storeReturningPlayer(7, 2, "1234567");
    prefs().setInt("finishChapter", 12);
    prefs().setInt("unlockTankId", 4);
    prefs().setInt("usingTankId", 3);
    prefs().setInt("usingTankId_AD", 2);
    // This one key carries the TANKORB_ prefix because the mark is read through the prefixed
    // store. The keys above are bare.
    prefs().setInt("TANKORB_isNewPlayerForHongbao", 0);

    EventLog log;
    PlayerData& p = PlayerData::me();
    EXPECT_EQ(p.exp, 7);
    EXPECT_EQ(p.level(), 2);
    EXPECT_EQ(p.expNextLevel(), 20);
    EXPECT_EQ(p.diamond.ToString(), "1234567");
    EXPECT_EQ(p.finishChapter, 12);
    EXPECT_EQ(p.unlockTankId, 4);
    EXPECT_EQ(p.usingTankId(), 3);
    EXPECT_EQ(p.usingTankId_AD, 2);
    EXPECT_FALSE(p.isNewPlayerForHongbao);
    // The level starts at 1, so loading a stored 2 counts as a rise and announces a level up, even
    // though the player gained nothing. The tank event comes last, and a new player does not get
    // it.
    EXPECT_EQ(log.take(), (Events{"PLAYER_INFO_UPDATED", "PLAYER_LEVEL_UP", "PLAYER_INFO_UPDATED",
                                  "PLAYER_USING_TANK_UPDATED"}));
}

TEST_F(PlayerDataTest, BadSavedValuesFallBackSafely) {
    struct Case {
        int level;
        const char* diamond;
        int expectedLevel;
        const char* expectedDiamond;
    };
    // A level outside the three rows goes to 1, not to the nearest row: 4 becomes 1, not 3. A
    // diamond text that cannot be read gives 0 and leaves the level alone.
    const Case cases[] = {
        {3, "abc", 3, "0"},     // a diamond text that does not parse
        {2, "", 2, "0"},        // an empty diamond text
        {1, "1.5k", 1, "1500"}, // a short form still parses
        {0, "10", 1, "10"},     // below the table
        {4, "10", 1, "10"},     // above the table
        {-3, "10", 1, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / '" + c.diamond + "'");
        PlayerData::Destroy();
        // Every case writes the same four keys again, so nothing from the case before is left to
        // clear. The write must come before me() reads them.
        storeReturningPlayer(0, c.level, c.diamond);
        PlayerData& p = PlayerData::me();
        EXPECT_EQ(p.level(), c.expectedLevel);
        // The threshold must belong to the corrected level, not to the stored one. For a stored 4
        // it is level 1's 10.
        EXPECT_EQ(p.expNextLevel(), DataConfig::GetLevel(c.expectedLevel)->level_up_exp);
        EXPECT_EQ(p.diamond.ToString(), c.expectedDiamond);
    }
}

TEST_F(PlayerDataTest, TheLevelSetterClampsAndAnnouncesARise) {
    PlayerData& p = PlayerData::me();
    EventLog log;
    struct Case {
        int set;
        int level;
        int expNext;
        Events events;
    };
    // The rows run in order on one player, so each starts from the level the row before left.
    // Setting 2 twice announces a rise only the first time, and going from 3 to 1 announces none.
    // PLAYER_INFO_UPDATED is sent in every row, even when the level stays the same.
    const Case cases[] = {
        {2, 2, 20, {"PLAYER_INFO_UPDATED", "PLAYER_LEVEL_UP"}},
        {2, 2, 20, {"PLAYER_INFO_UPDATED"}},
        {3, 3, 30, {"PLAYER_INFO_UPDATED", "PLAYER_LEVEL_UP"}},
        {1, 1, 10, {"PLAYER_INFO_UPDATED"}},
        {4, 1, 10, {"PLAYER_INFO_UPDATED"}},
        {0, 1, 10, {"PLAYER_INFO_UPDATED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        p.set_level(c.set);
        EXPECT_EQ(p.level(), c.level);
        EXPECT_EQ(p.expNextLevel(), c.expNext);
        EXPECT_EQ(log.take(), c.events);
    }
}

TEST_F(PlayerDataTest, ReachingTheThresholdClimbsOneLevelAndPaysItsReward) {
    PlayerData& p = PlayerData::me();
    // Both values are set before the log exists, so their events are not in the list below. Then 9
    // + 5 = 14 passes the threshold of 10, the 4 left over are lost, and 100 + 50 gives 150
    // diamonds.
    p.SetDiamond(100);
    p.SetExp(9);
    EventLog log;
    p.AddExp(5);
    EXPECT_EQ(p.level(), 2);
    EXPECT_EQ(p.exp, 0) << "experience above the threshold is dropped";
    EXPECT_EQ(p.expNextLevel(), 20);
    EXPECT_EQ(p.diamond.ToString(), "150") << "level 2's reward_diamond";
    EXPECT_EQ(log.take(), (Events{"PLAYER_INFO_UPDATED", "PLAYER_LEVEL_UP", "PLAYER_INFO_UPDATED",
                                  "PLAYER_INFO_UPDATED"}))
        << "level, reward, experience";

    // 19 is one short of level 2's threshold of 20, so the experience is kept and only its own
    // update is sent.
    p.AddExp(19);
    EXPECT_EQ(p.level(), 2);
    EXPECT_EQ(p.exp, 19);
    EXPECT_EQ(log.take(), (Events{"PLAYER_INFO_UPDATED"}));

    // The climb to level 3 pays that level's 80 diamonds: 150 + 80 = 230.
    p.AddExp(1000);
    EXPECT_EQ(p.level(), 3) << "one call climbs at most one level";
    EXPECT_EQ(p.exp, 0);
    EXPECT_EQ(p.diamond.ToString(), "230");
}

TEST_F(PlayerDataTest, TheTopLevelGainsNoExperience) {
    PlayerData& p = PlayerData::me();
    // Level 3 is the last row of the table, so there is no level to climb to. AddExp then changes
    // nothing and sends nothing, although 4 + 50 is above the row's 30.
    p.set_level(3);
    p.SetExp(4);
    const std::string diamonds = p.diamond.ToString();
    EventLog log;
    p.AddExp(50);
    EXPECT_EQ(p.level(), 3);
    EXPECT_EQ(p.exp, 4);
    EXPECT_EQ(p.diamond.ToString(), diamonds);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(PlayerDataTest, DiamondOperationsUpdateTheBalanceAndAnnounceIt) {
    PlayerData& p = PlayerData::me();
    EventLog log;
    p.SetDiamond(1000);
    EXPECT_EQ(p.diamond.ToString(), "1000");
    p.AddDiamond(uint64_t{234});
    EXPECT_EQ(p.diamond.ToString(), "1234");
    // The short form stands for 1500000, and adding it to 1234 gives 1501234. Both overloads of
    // AddDiamond send one update, as SetDiamond does.
    p.AddDiamond(LargeNum("1.5m"));
    EXPECT_EQ(p.diamond.ToString(), "1501234");
    EXPECT_EQ(log.take(), (Events(3, "PLAYER_INFO_UPDATED")));

    struct Case {
        uint64_t balance;
        uint64_t taken;
        const char* left;
    };
    // Taking more than the balance stops at 0 and does not wrap around: 50 - 100 leaves 0. The
    // last case borrows through every digit.
    for (const Case& c : {Case{100, 30, "70"}, Case{100, 100, "0"}, Case{50, 100, "0"}, Case{0, 0, "0"},
                          Case{1000000, 1, "999999"}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.taken));
        // SetDiamond announces as well, so its event is taken out first and the list below holds
        // only what DelDiamond sent. Taking 0 from 0 is still announced.
        p.SetDiamond(c.balance);
        (void)log.take();
        p.DelDiamond(c.taken);
        EXPECT_EQ(p.diamond.ToString(), c.left);
        EXPECT_EQ(log.take(), (Events{"PLAYER_INFO_UPDATED"}));
    }
}

TEST_F(PlayerDataTest, TheTankInUseIsAnnounced) {
    PlayerData& p = PlayerData::me();
    EventLog log;
    // The setter takes the id as given, even though a new player has only tank 1 unlocked. The
    // check for unlocked tanks is in ChooseTank.
    p.set_usingTankId(5);
    EXPECT_EQ(p.usingTankId(), 5);
    EXPECT_EQ(log.take(), (Events{"PLAYER_USING_TANK_UPDATED"}));
    p.usingTankId_AD = 7;
    // -1 is the value for no granted tank.
    p.ClearUsingTankId_AD();
    EXPECT_EQ(p.usingTankId_AD, -1);
}

TEST_F(PlayerDataTest, SavingWritesEveryKeyAndFlushes) {
    PlayerData& p = PlayerData::me();
    p.set_level(2);
    p.SetExp(13);
    p.SetDiamond(1234567);
    p.finishChapter = 21;
    p.unlockTankId = 6;
    p.set_usingTankId(5);
    p.usingTankId_AD = 6;
    p.isNewPlayerForHongbao = false;
    // The setters above change only the object in memory. The mark first appears with the save,
    // and from then on the player is read as a returning one.
    ASSERT_FALSE(prefs().hasKey("isNewPlayer"));

    EXPECT_TRUE(p.SaveAllPlayerData());
    EXPECT_EQ(prefs().pendingChanges(), 0u) << "the save flushes";
    // The fallback of -1 tells a stored 0 from a key that is not there.
    EXPECT_EQ(prefs().getInt("isNewPlayer", -1), 0);
    EXPECT_EQ(prefs().getInt("exp"), 13);
    EXPECT_EQ(prefs().getInt("level"), 2);
    EXPECT_EQ(prefs().getString("diamond"), "1234567") << "plain digits, no separators";
    EXPECT_EQ(prefs().getInt("finishChapter"), 21);
    EXPECT_EQ(prefs().getInt("unlockTankId"), 6);
    EXPECT_EQ(prefs().getInt("usingTankId"), 5);
    EXPECT_EQ(prefs().getInt("usingTankId_AD"), 6);
    EXPECT_EQ(prefs().getInt("TANKORB_isNewPlayerForHongbao", -1), 0);
    EXPECT_FALSE(prefs().hasKey("isNewPlayerForHongbao")) << "the mark goes through the prefixed store";
    EXPECT_FALSE(prefs().hasKey("TANKORB_exp")) << "the fields use bare keys";
}

TEST_F(PlayerDataTest, DestroyMakesTheNextUseReadAgain) {
    PlayerData& first = PlayerData::me();
    first.SetDiamond(10);
    // The balance of 10 was never saved, so it goes with the instance. The keys are written after
    // this call, so 77 and 3 can only come from a new read. The first reference is not used again.
    PlayerData::Destroy();
    storeReturningPlayer(3, 2, "77");
    PlayerData& second = PlayerData::me();
    EXPECT_EQ(second.diamond.ToString(), "77");
    EXPECT_EQ(second.exp, 3);
}

TEST_F(PlayerDataTest, AListenerAskingForTheInstanceWhileItIsReadGetsTheSameOne) {
    std::vector<const PlayerData*> seen;
    int owner = 0;
    EventManager::GetInstance().AddEventListener(
        GameEvents::PLAYER_INFO_UPDATED,
        EventListener::Bind(&owner, "ask", [&](const std::any&) { seen.push_back(&PlayerData::me()); }));
    // The first me() sends PLAYER_INFO_UPDATED while it is still reading, and the listener then
    // calls me() from inside it. The instance must already be reachable at that point, or the
    // inner call would begin another one.
    const PlayerData& p = PlayerData::me();
    // With no event seen, the loop below would compare nothing and still pass.
    ASSERT_FALSE(seen.empty());
    for (const PlayerData* s : seen)
        EXPECT_EQ(s, &p);
}

TEST_F(PlayerDataTest, InitLogsTheLevel) {
    storeReturningPlayer(0, 2, "0");
    // The lines logged during SetUp are dropped here, because the comparison below is exact.
    clearLog();
    PlayerData::Init();
    EXPECT_EQ(logLines(), (std::vector<std::string>{"PlayerData init...", "PlayerData init level 2"}));
}

// This test does without the fixture, because it runs two engines one after the other on the same
// save file and asset root.
TEST(PlayerDataRestartTest, ASavedPlayerComesBackAfterARestart) {
    // The process id in the folder name keeps test runs going on at the same time apart.
    const auto root =
        std::filesystem::temp_directory_path() / ("tankorb_playerdata_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tankorb");
    // An asset root of its own: me() must load the configuration tables itself.
    std::ofstream(root / "tankorb" / "kwib.json") << testsupport::withRequiredTables(kKwib);
    const auto save = root / "save.db";

    engine::StaticState::resetAll();
    {
        // The block ends this engine before the next one is made. The save file is opened before
        // me(), since the player is read from it on the first call.
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        PlayerData& p = PlayerData::me();
        ASSERT_EQ(p.expNextLevel(), 10) << "the tables were loaded on first use";
        p.SetDiamond(5000);
        // 9 + 1 reaches the threshold of 10 exactly, which is enough to climb. The climb sets the
        // experience to 0, so the 4 that is saved has to be set after it.
        p.SetExp(9);
        p.AddExp(1); // level 2, +50 diamonds
        p.SetExp(4);
        p.finishChapter = 8;
        p.unlockTankId = 3;
        p.set_usingTankId(2);
        p.usingTankId_AD = 3;
        p.isNewPlayerForHongbao = false;
        ASSERT_TRUE(p.SaveAllPlayerData());
        ASSERT_EQ(engine.prefs().pendingChanges(), 0u);
        // Changed after the last save: lost by the restart.
        p.SetDiamond(1);
    }
    engine::StaticState::resetAll();
    {
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        PlayerData& p = PlayerData::me();
        EXPECT_EQ(p.level(), 2);
        EXPECT_EQ(p.expNextLevel(), 20);
        EXPECT_EQ(p.exp, 4);
        // 5000 + 50 from the level reward. The later balance of 1 is gone, so ending the engine
        // does not save the player.
        EXPECT_EQ(p.diamond.ToString(), "5050");
        EXPECT_EQ(p.finishChapter, 8);
        EXPECT_EQ(p.unlockTankId, 3);
        EXPECT_EQ(p.usingTankId(), 2);
        EXPECT_EQ(p.usingTankId_AD, 3);
        EXPECT_FALSE(p.isNewPlayerForHongbao);
    }
    // The reset leaves no player from this test behind for tests that run later in the same
    // process.
    engine::StaticState::resetAll();
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Tankorb
