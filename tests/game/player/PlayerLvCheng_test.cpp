// PlayerLvCheng: a fresh player's fortresses, unlocking by finished chapters, reading saved
// values, the grant's range rule, the once-only announcement (with the coastal-island lab task),
// choosing, the fortress a battle picks (random included), the stored keys, and a restart
// through a save file.
#include "game/player/PlayerLvCheng.h"

#include "engine/prefs/Preferences.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "support/EngineFixture.h"
#include "support/SaveFileRestart.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Fortress k unlocks at 3(k-1) finished chapters; fortress 1 at 0.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10}, {"user_level": 2, "level_up_exp": 20}],
  "trips": [
    {"id": 1, "unlock_level": 0, "scene": "Tankorb_Battle1"},
    {"id": 2, "unlock_level": 3, "scene": "Tankorb_Battle2"},
    {"id": 3, "unlock_level": 6, "scene": "Tankorb_Battle3"},
    {"id": 4, "unlock_level": 9, "scene": "Tankorb_Battle4"},
    {"id": 5, "unlock_level": 12, "scene": "Tankorb_Battle5"}
  ],
  "labs": [{"id": 1, "unlock_need": 0}, {"id": 2, "unlock_need": 10}],
  "lab_tasks": [{"id": 1, "key": "unlockCoastalIsland", "amount": 1, "award": 2, "cash_point": 0}],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

class PlayerLvChengTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
    }

    engine::Preferences& prefs() { return engine().prefs(); }
    // Sets the count in memory without saving it. Locks are worked out from this number on every
    // query, so a test can change it after the model is built.
    static void finish(int chapters) { PlayerData::me().finishChapter = chapters; }
};

// With no finished chapter fortress 1 is open because its unlock level is 0. It counts as
// announced from the start, so there is nothing left to announce.
TEST_F(PlayerLvChengTest, AFreshPlayerHasFortressOneUnlockedAndInUse) {
    PlayerLvCheng& m = PlayerLvCheng::inst();
    ASSERT_EQ(m.infos.size(), 5u);
    for (size_t i = 0; i < m.infos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.infos[i].id, static_cast<int>(i) + 1);
        ASSERT_NE(m.infos[i].lvCheng, nullptr);
        // The row each entry points to must carry the same id, since the lock is decided by that
        // row's unlock level.
        EXPECT_EQ(m.infos[i].lvCheng->id, m.infos[i].id);
        EXPECT_EQ(m.infos[i].haveGiveTip, i == 0) << "fortress 1 needs no announcement";
    }
    EXPECT_EQ(m.GetAllUnlock(), (std::vector<int>{1}));
    EXPECT_EQ(m.GetAllLocked(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(m.usingId(), 1);
    EXPECT_EQ(m.usingId_AD(), -1);
    EXPECT_FALSE(m.isRandom());
    EXPECT_EQ(m.GetTipUnlock(), nullptr);
    EXPECT_EQ(m.PickBattleId(), 1);
    EXPECT_FALSE(prefs().hasKey("TANKORB_lvCheng_usingId")) << "reading writes nothing";
    EXPECT_FALSE(prefs().hasKey("TANKORB_lvCheng_haveGiveTip_1"));
}

TEST_F(PlayerLvChengTest, FinishedChaptersUnlockFortressesWithoutStoringAnything) {
    PlayerLvCheng& m = PlayerLvCheng::inst();
    struct Case {
        int chapters;
        std::vector<int> unlocked;
    };
    // Values between two limits keep the lower result: 5 chapters still give two fortresses, since
    // the third needs 6. The last row goes back to 0 and shows that a fortress locks again when
    // the count falls.
    const Case cases[] = {
        {0, {1}},       {2, {1}},          {3, {1, 2}},           {5, {1, 2}},
        {8, {1, 2, 3}}, {9, {1, 2, 3, 4}}, {12, {1, 2, 3, 4, 5}}, {0, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapters);
        finish(c.chapters);
        EXPECT_EQ(m.GetAllUnlock(), c.unlocked);
        // A fortress is in exactly one of the two lists, so their sizes add up to the five rows.
        EXPECT_EQ(m.GetAllLocked().size() + c.unlocked.size(), 5u);
        for (const auto& info : m.infos)
            EXPECT_EQ(info.isLocked(), info.lvCheng->unlock_level > c.chapters) << info.id;
    }
    EXPECT_FALSE(prefs().hasKey("TANKORB_lvCheng_haveGiveTip_2")) << "an unlock stores nothing";
}

TEST_F(PlayerLvChengTest, SavedValuesAreRead) {
    prefs().setInt("TANKORB_lvCheng_isRandom", 1);
    prefs().setInt("TANKORB_lvCheng_usingId", 3);
    prefs().setInt("TANKORB_lvCheng_usingId_AD", 5);
    // Stores false for the one fortress whose default is true, so the test can tell a value that
    // was read from the default.
    prefs().setInt("TANKORB_lvCheng_haveGiveTip_1", 0);
    prefs().setInt("TANKORB_lvCheng_haveGiveTip_4", 1);
    PlayerLvCheng& m = PlayerLvCheng::inst();
    EXPECT_TRUE(m.isRandom());
    // Fortress 3 is still locked with no chapters finished. The stored choice is taken as it is,
    // without a look at the lock.
    EXPECT_EQ(m.usingId(), 3);
    EXPECT_EQ(m.usingId_AD(), 5);
    std::vector<bool> tips;
    for (const auto& info : m.infos)
        tips.push_back(info.haveGiveTip);
    EXPECT_EQ(tips, (std::vector<bool>{false, false, false, true, false}));
    // Fortress 1 is the only one unlocked here, and its stored flag says it was not announced, so
    // it comes up again.
    EXPECT_EQ(m.GetTipUnlock()->id, 1) << "a stored false is taken even for fortress 1";
}

TEST_F(PlayerLvChengTest, SettersSaveAndTheGrantRefusesIdsOutsideTheTable) {
    PlayerLvCheng& m = PlayerLvCheng::inst();
    struct Case {
        int set;
        int stored;
    };
    // The table holds ids 1 to 5. Fortress 5 is accepted although it is still locked, while 6, 0
    // and -2 fall outside and are stored as -1.
    for (const Case& c : {Case{2, 2}, Case{5, 5}, Case{6, -1}, Case{0, -1}, Case{-2, -1}}) {
        SCOPED_TRACE(c.set);
        m.set_usingId_AD(c.set);
        EXPECT_EQ(m.usingId_AD(), c.stored);
        EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_usingId_AD", 99), c.stored);
    }
    m.set_usingId_AD(4);
    m.ClearUsingId_AD();
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_usingId_AD", 99), -1);
    m.set_isRandom(true);
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_isRandom"), 1);
    // Unlike the setter of the same name in the lab model, this one saves at once.
    m.set_usingId(4);
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_usingId"), 4);
}

TEST_F(PlayerLvChengTest, EachUnlockedFortressIsAnnouncedOnceInIdOrder) {
    PlayerLvCheng& m = PlayerLvCheng::inst();
    finish(9);
    std::vector<int> announced;
    // The query returns the first unlocked fortress not yet announced, and DoGiveTip marks it. The
    // loop therefore ends by itself after 2, 3 and 4.
    while (PlayerLvCheng::Info* info = m.GetTipUnlock()) {
        announced.push_back(info->id);
        m.DoGiveTip(info->id);
        // Stops the loop if a fortress is never marked, which would otherwise return the same one
        // forever.
        ASSERT_LT(announced.size(), 10u);
    }
    EXPECT_EQ(announced, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_haveGiveTip_3"), 1);

    // Drops the model so that the flags have to come from storage. With 12 chapters fortress 5 is
    // the only new one, and 2 to 4 must not return.
    PlayerLvCheng::Destroy();
    finish(12);
    ASSERT_NE(PlayerLvCheng::inst().GetTipUnlock(), nullptr);
    EXPECT_EQ(PlayerLvCheng::inst().GetTipUnlock()->id, 5) << "the announcements were kept";
}

TEST_F(PlayerLvChengTest, AnnouncingTheCoastalIslandFinishesItsLabTask) {
    // Lab tasks count only while an activation is running, so one is started first. Lab 2
    // qualifies because it is still locked.
    PlayerLab::inst().SetDoingId(2);
    ASSERT_NE(PlayerLabTask::doing(), nullptr);
    PlayerLvCheng& m = PlayerLvCheng::inst();

    // Another fortress must not touch the island's task.
    m.DoGiveTip(4);
    EXPECT_EQ(PlayerLabTask::doing()->GetState("unlockCoastalIsland"), PlayerLabTask::State::DOING);
    // Announced while still locked: the task follows the lock, not the call.
    m.DoGiveTip(PlayerLvCheng::ID_COASTAL_ISLAND);
    EXPECT_EQ(PlayerLabTask::doing()->GetAmount("unlockCoastalIsland"), 0u);
    EXPECT_EQ(PlayerLabTask::doing()->GetState("unlockCoastalIsland"), PlayerLabTask::State::DOING);

    // 12 chapters unlock the whole table. The same call as before now brings the task to its
    // target of 1, although this fortress was announced once already.
    finish(12);
    m.DoGiveTip(PlayerLvCheng::ID_COASTAL_ISLAND);
    EXPECT_EQ(PlayerLabTask::doing()->GetAmount("unlockCoastalIsland"), 1u);
    EXPECT_EQ(PlayerLabTask::doing()->GetState("unlockCoastalIsland"), PlayerLabTask::State::DONE);
}

TEST_F(PlayerLvChengTest, ChoosingClearsTheGrantAndRandom) {
    PlayerLvCheng& m = PlayerLvCheng::inst();
    m.set_isRandom(true);
    m.set_usingId_AD(4);
    // Ids 6 and 0 are outside the table. A refusal must leave the grant and the random switch as
    // they were, not clear them first.
    EXPECT_FALSE(m.Choose(6));
    EXPECT_FALSE(m.Choose(0));
    EXPECT_TRUE(m.isRandom()) << "a refused choice changes nothing";
    EXPECT_EQ(m.usingId_AD(), 4);

    // Accepted with no chapters finished, so Choose checks the table and leaves the lock to its
    // caller.
    EXPECT_TRUE(m.Choose(2));
    EXPECT_EQ(m.usingId(), 2);
    EXPECT_EQ(m.usingId_AD(), -1);
    EXPECT_FALSE(m.isRandom());
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_usingId"), 2);
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_usingId_AD"), -1);
    // The fallback of 1 makes a missing key fail, so the 0 must really have been written.
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_isRandom", 1), 0);
}

TEST_F(PlayerLvChengTest, ABattleTakesTheLargerChoiceOrARandomUnlockedFortress) {
    PlayerLvCheng& m = PlayerLvCheng::inst();
    struct Case {
        int usingId;
        int grant;
        int picked;
    };
    // The larger of the two ids wins: 2 with a grant of 4 gives 4, and 5 with a grant of 3 stays
    // 5. A grant of -1 can never win.
    for (const Case& c : {Case{1, -1, 1}, Case{2, 4, 4}, Case{5, 3, 5}, Case{3, -1, 3}}) {
        SCOPED_TRACE(std::to_string(c.usingId) + "/" + std::to_string(c.grant));
        m.set_usingId(c.usingId);
        m.set_usingId_AD(c.grant);
        EXPECT_EQ(m.PickBattleId(), c.picked);
        EXPECT_EQ(m.usingId_AD(), c.grant) << "picking clears nothing";
    }

    m.set_usingId(3);
    m.set_usingId_AD(5);
    // Random mode ignores both choices. The larger one would be 5, but the draw is made among
    // unlocked fortresses, and that is fortress 1 alone.
    m.set_isRandom(true);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m.PickBattleId(), 1) << "only fortress 1 is unlocked";

    finish(6); // fortresses 1..3
    std::map<int, int> seen;
    // 300 draws over three fortresses give about 100 each with a standard deviation near 8. The
    // limit of 60 lies almost five deviations lower, so an even draw practically never fails it.
    for (int i = 0; i < 300; ++i)
        ++seen[m.PickBattleId()];
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& [id, n] : seen) {
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 3);
        EXPECT_GT(n, 60) << "fortress " << id << " drawn about a third of the time";
    }
}

TEST_F(PlayerLvChengTest, EverySaveWritesEveryFortressUnderThePrefix) {
    PlayerLvCheng& m = PlayerLvCheng::inst();
    // The value is already false, yet the setter writes the whole model. That is what puts the
    // keys checked below into storage.
    m.set_isRandom(false);
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_haveGiveTip_" + std::to_string(id), -1), id == 1 ? 1 : 0);
        EXPECT_FALSE(prefs().hasKey("lvCheng_haveGiveTip_" + std::to_string(id)));
    }
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_usingId", -9), 1);
    EXPECT_EQ(prefs().getInt("TANKORB_lvCheng_usingId_AD", -9), -1);
    EXPECT_FALSE(prefs().hasKey("TANKORB_lvCheng_isLocked_2")) << "the lock is never stored";
}

TEST_F(PlayerLvChengTest, EverythingComesBackAfterARestart) {
    // Set up before anything is changed, so that the values written below go to the save file.
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    {
        finish(9);
        PlayerLvCheng& m = PlayerLvCheng::inst();
        m.DoGiveTip(2);
        m.DoGiveTip(3);
        m.set_usingId(3);
        m.set_usingId_AD(5);
        m.set_isRandom(true);
        // The finished chapters belong to the player data and not to this model, so they are saved
        // separately. Without them the unlocked list would shrink to fortress 1 after the restart.
        ASSERT_TRUE(PlayerData::me().SaveAllPlayerData());
    }
    save.restart(kKwib);
    // Taken again after the restart, since the reference in the block above belongs to the old
    // model.
    PlayerLvCheng& m = PlayerLvCheng::inst();
    EXPECT_EQ(m.GetAllUnlock(), (std::vector<int>{1, 2, 3, 4})) << "from the saved finished chapters";
    ASSERT_NE(m.GetTipUnlock(), nullptr);
    // 1 counts as announced by default, 2 and 3 were announced before the restart and 5 needs 12
    // chapters, so 4 is next.
    EXPECT_EQ(m.GetTipUnlock()->id, 4);
    EXPECT_EQ(m.usingId(), 3);
    EXPECT_EQ(m.usingId_AD(), 5);
    EXPECT_TRUE(m.isRandom());
}

} // namespace
} // namespace Tankorb
