// PlayerLab: the labs built from the table, reading saved values, the checked setters and their
// events, starting and restoring an activation, activating a lab with bottles, and a restart
// during an activation through a save file.
#include "game/player/PlayerLab.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/Preferences.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLabTask.h"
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

using State = PlayerLabTask::State;

// Three labs listed out of id order (the model keeps the table's order); lab 2 needs 10
// bottles, lab 3 needs 20. A few tasks with exact targets.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10}, {"user_level": 2, "level_up_exp": 10}],
  "labs": [{"id": 1, "unlock_need": 0}, {"id": 3, "unlock_need": 20}, {"id": 2, "unlock_need": 10}],
  "lab_tasks": [
    {"id": 1, "key": "breakGlass", "amount": 3, "award": 2, "cash_point": 0},
    {"id": 2, "key": "bombTNT", "amount": 10, "award": 3, "cash_point": 0},
    {"id": 3, "key": "getUserLevel", "amount": 2, "award": 5, "cash_point": 0}
  ],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

using Events = std::vector<std::string>;

// Records the events this model sends.
struct EventLog : testsupport::EventRecorder {
    // The listed events are the ones recorded. The tests below rely on take() emptying the log: a
    // second take() with nothing sent in between returns an empty list.
    EventLog()
        : EventRecorder({GameEvents::LAB_ACTIVATED, GameEvents::LAB_USING_UPDATED,
                         GameEvents::PLAYER_ENERGY_BOTTLES_UPDATED}) {}
};

// Gives the tests a running engine with the small table above. The model is not built here, so a
// test can first store values for it to read.
class PlayerLabTest : public testsupport::EngineFixture {
protected:
    // The base set-up comes first because it provides the engine. A table that fails to load ends
    // in a fatal assertion, and GoogleTest then skips the test body instead of running it on
    // missing labs.
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
    }

    engine::Preferences& prefs() { return engine().prefs(); }

    // The model made again from what is stored.
    PlayerLab& reopen() {
        // The model and the task book are separate static objects, so both have to be dropped
        // before inst() builds them again. The preferences are left alone, and references taken
        // earlier must not be used afterwards.
        PlayerLab::Reset();
        PlayerLabTask::Finish();
        return PlayerLab::inst();
    }
};

// Pins the defaults used when nothing is stored: lab 1 in use, -1 for no video grant, 0 for no
// activation, no bottles and no task book.
TEST_F(PlayerLabTest, AFreshLaboratoryHasLabOneOnlyAndNoActivation) {
    PlayerLab& lab = PlayerLab::inst();
    ASSERT_EQ(lab.infos.size(), 3u);
    const std::vector<int> ids{lab.infos[0].id, lab.infos[1].id, lab.infos[2].id};
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 2})) << "table order";
    for (const PlayerLab::Info& info : lab.infos) {
        ASSERT_NE(info.lab, nullptr);
        EXPECT_EQ(info.lab->id, info.id);
        // Without a stored flag lab 1 starts open and the others start locked, so ids 3 and 2
        // expect true here.
        EXPECT_EQ(info.isLocked, info.id > 1) << info.id;
    }
    EXPECT_EQ(PlayerLab::Robot(), lab.GetInfo(PlayerLab::ID_ROBOT));
    // In this table a need of 10 belongs to lab 2 alone, so this also shows that the lookup goes
    // by id: lab 2 sits at index 2, behind lab 3.
    EXPECT_EQ(PlayerLab::Robot()->lab->unlock_need, 10);
    EXPECT_EQ(lab.GetInfo(4), nullptr);
    EXPECT_EQ(lab.usingId(), 1);
    EXPECT_EQ(lab.usingId_AD(), -1);
    EXPECT_EQ(lab.doingId(), 0);
    EXPECT_EQ(lab.energyBottles(), 0);
    EXPECT_EQ(PlayerLabTask::doing(), nullptr);
}

TEST_F(PlayerLabTest, SavedValuesAreReadAndAnActivationRestoresItsBook) {
    // The values have to be stored before the first inst() call, because the model reads them
    // while it is being built.
    prefs().setInt("TANKORB_lab_energyBottles", 7);
    prefs().setInt("TANKORB_lab_usingId", 2);
    prefs().setInt("TANKORB_lab_usingId_AD", 2);
    prefs().setInt("TANKORB_lab_doingId", 3);
    // Lab 2 gets a stored flag and lab 3 gets none, so the checks below cover both a read lock and
    // the default one.
    prefs().setInt("TANKORB_lab_isLock2", 0);
    // Task amounts are stored as text, while the book returns them as unsigned numbers.
    prefs().setString("TANKORB_task_bombTNT", "6");
    prefs().setString("TANKORB_taskState_breakGlass", "GOT_AWARD");

    PlayerLab& lab = PlayerLab::inst();
    EXPECT_EQ(lab.energyBottles(), 7);
    EXPECT_EQ(lab.usingId(), 2);
    EXPECT_EQ(lab.usingId_AD(), 2);
    EXPECT_EQ(lab.doingId(), 3);
    EXPECT_FALSE(lab.GetInfo(1)->isLocked);
    EXPECT_FALSE(lab.GetInfo(2)->isLocked);
    EXPECT_TRUE(lab.GetInfo(3)->isLocked);
    // No SetDoingId call was made. Building the model with a stored doingId of 3 is enough to
    // bring the book back with its saved amounts and states.
    ASSERT_NE(PlayerLabTask::doing(), nullptr);
    EXPECT_EQ(PlayerLabTask::doing()->GetAmount(PlayerLabTask::BOMB_TNT), 6u);
    EXPECT_EQ(PlayerLabTask::doing()->GetState(PlayerLabTask::BREAK_GLASS), State::GOT_AWARD);
}

TEST_F(PlayerLabTest, TheVideoGrantKeepsOnlyAConfiguredLab) {
    struct Case {
        int value;
        int stored;
    };
    PlayerLab& lab = PlayerLab::inst();
    // The rule looks at the table and not at the lock: 2 and 3 are kept although both labs are
    // still locked, while 0 and 4 have no row and become -1.
    for (const Case& c : {Case{-1, -1}, Case{0, -1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, -1}}) {
        EventLog log;
        lab.set_usingId_AD(c.value);
        EXPECT_EQ(lab.usingId_AD(), c.stored) << c.value;
        // The fallback of 99 tells a stored -1 from a key that was never written.
        EXPECT_EQ(prefs().getInt("TANKORB_lab_usingId_AD", 99), c.stored) << c.value;
        // The event is sent even when the value was turned into -1, because the setter still
        // stores a result.
        EXPECT_EQ(log.take(), (Events{"LAB_USING_UPDATED"})) << c.value;
        // Unregisters this round's listeners before the next round creates its own log, so that
        // events are recorded by one log at a time.
        EventManager::GetInstance().RemoveAllEvent();
    }
    lab.set_usingId_AD(2);
    EventLog log;
    lab.ClearUsingId_AD();
    EXPECT_EQ(lab.usingId_AD(), -1);
    EXPECT_EQ(prefs().getInt("TANKORB_lab_usingId_AD", 99), -1);
    EXPECT_EQ(log.take(), (Events{"LAB_USING_UPDATED"}));
}

TEST_F(PlayerLabTest, OnlyAnUnlockedConfiguredLabCanBePutInUse) {
    struct Case {
        int id;
        bool taken;
    };
    PlayerLab& lab = PlayerLab::inst();
    // The flag is opened directly in memory, which gives the loop an unlocked lab besides lab 1
    // without going through an activation.
    lab.GetInfo(3)->isLocked = false;
    // Ids 0 and 4 have no row and 2 is locked, so these leave lab 1 in use. Taking 3 and then 1
    // makes both accepted cases real changes.
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{4, false}, Case{3, true}, Case{1, true}}) {
        const int before = lab.usingId();
        EventLog log;
        lab.SetUsingId(c.id);
        EXPECT_EQ(lab.usingId(), c.taken ? c.id : before) << c.id;
        EXPECT_EQ(log.take(), c.taken ? Events{"LAB_USING_UPDATED"} : Events{}) << c.id;
        if (c.taken) {
            EXPECT_EQ(prefs().getInt("TANKORB_lab_usingId"), c.id);
        }
        EventManager::GetInstance().RemoveAllEvent();
    }
    // The raw setter neither saves nor announces.
    EventLog log;
    // The last accepted choice was 1, so storage still holds 1 while memory now says 2. A caller
    // of this setter has to save for itself.
    lab.set_usingId(2);
    EXPECT_EQ(lab.usingId(), 2);
    EXPECT_EQ(prefs().getInt("TANKORB_lab_usingId"), 1);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(PlayerLabTest, StartingAnActivationStartsAFreshBook) {
    PlayerLab& lab = PlayerLab::inst();
    struct Case {
        int id;
    };
    // Not configured, and already unlocked: ignored.
    for (const Case& c : {Case{0}, Case{1}, Case{4}}) {
        EventLog log;
        lab.SetDoingId(c.id);
        EXPECT_EQ(lab.doingId(), 0) << c.id;
        EXPECT_EQ(PlayerLabTask::doing(), nullptr) << c.id;
        EXPECT_TRUE(log.take().empty()) << c.id;
        EventManager::GetInstance().RemoveAllEvent();
    }
    // A refused start must leave storage untouched too. The missing key also shows that building
    // the model wrote nothing.
    EXPECT_FALSE(prefs().hasKey("TANKORB_lab_doingId"));

    // The level is raised before the start because a new book takes the current level as the
    // progress of that task. With a target of 2 it is done at once.
    PlayerData::me().set_level(2);
    EventLog log;
    lab.SetDoingId(2);
    EXPECT_EQ(lab.doingId(), 2);
    EXPECT_EQ(prefs().getInt("TANKORB_lab_doingId"), 2);
    EXPECT_EQ(log.take(), (Events{"LAB_USING_UPDATED"}));
    ASSERT_NE(PlayerLabTask::doing(), nullptr);
    EXPECT_EQ(PlayerLabTask::doing()->GetState(PlayerLabTask::USER_LEVEL), State::DONE)
        << "level 2, target 2";

    // This amount is stored as it is reported, and it is the value that has to win over the 9
    // written into memory next.
    PlayerLabTask::AddAmount(PlayerLabTask::BOMB_TNT, 4);
    // Changed in memory only; choosing the same lab again reads the book back from storage.
    PlayerLabTask::doing()->infos[std::string(PlayerLabTask::BOMB_TNT)] = 9;
    lab.SetDoingId(2);
    EXPECT_EQ(PlayerLabTask::doing()->GetAmount(PlayerLabTask::BOMB_TNT), 4u);
    EXPECT_TRUE(log.take().empty()) << "the same lab only restores its book";

    // Another lab: progress does not carry over.
    lab.SetDoingId(3);
    EXPECT_EQ(lab.doingId(), 3);
    EXPECT_EQ(PlayerLabTask::doing()->GetAmount(PlayerLabTask::BOMB_TNT), 0u);
    EXPECT_EQ(prefs().getString("TANKORB_task_bombTNT"), "0");
    EXPECT_EQ(log.take(), (Events{"LAB_USING_UPDATED"}));
}

TEST_F(PlayerLabTest, ActivatingWithEnoughBottlesUnlocksAndPays) {
    struct Case {
        int bottles;
        bool activated;
        int left;
    };
    // Lab 2 costs 10 bottles: 12 leaves 2, exactly 10 is enough and leaves 0, and 9 is refused
    // with nothing taken.
    for (const Case& c : {Case{12, true, 2}, Case{10, true, 0}, Case{9, false, 9}}) {
        PlayerLab::Reset();
        PlayerLabTask::Finish();
        // The preferences are cleared after the old objects are dropped and before inst() runs, so
        // each round is built from empty storage and not from the round before.
        prefs().deleteAll();
        PlayerLab& lab = PlayerLab::inst();
        lab.set_energyBottles(c.bottles);
        lab.SetDoingId(2);
        // Created after the bottles and the activation are set up, because both of those calls
        // send events that do not belong to the expected list.
        EventLog log;

        EXPECT_EQ(lab.ActivateDoing(), c.activated) << c.bottles;

        EXPECT_EQ(lab.energyBottles(), c.left) << c.bottles;
        EXPECT_EQ(prefs().getInt("TANKORB_lab_energyBottles"), c.left) << c.bottles;
        EXPECT_EQ(lab.GetInfo(2)->isLocked, !c.activated) << c.bottles;
        EXPECT_EQ(prefs().getInt("TANKORB_lab_isLock2"), c.activated ? 0 : 1) << c.bottles;
        EXPECT_EQ(lab.usingId(), c.activated ? 2 : 1) << c.bottles;
        // A refused activation stays in progress with its book, so the player can collect the
        // missing bottles and try again. A successful one goes back to 0.
        EXPECT_EQ(lab.doingId(), c.activated ? 0 : 2) << c.bottles;
        EXPECT_EQ(prefs().getInt("TANKORB_lab_doingId"), c.activated ? 0 : 2) << c.bottles;
        EXPECT_EQ(PlayerLabTask::doing() == nullptr, c.activated) << c.bottles;
        // The expected order puts the bottle event last: the lab is unlocked and put in use before
        // the price is taken.
        EXPECT_EQ(log.take(), c.activated ? (Events{"LAB_ACTIVATED", "LAB_USING_UPDATED",
                                                    "PLAYER_ENERGY_BOTTLES_UPDATED"})
                                          : Events{})
            << c.bottles;
        EventManager::GetInstance().RemoveAllEvent();
    }
}

// ActivateId is the step without a price check. Lab 3 needs 20 bottles and the player has 5, yet
// it is unlocked and the 5 remain.
TEST_F(PlayerLabTest, ActivateIdEndsTheBookAndIgnoresAnUnknownLab) {
    PlayerLab& lab = PlayerLab::inst();
    lab.SetDoingId(3);
    lab.set_energyBottles(5);
    {
        EventLog log;
        // Id 7 has no row, so the running activation of lab 3 must survive the call together with
        // its book.
        lab.ActivateId(7);
        EXPECT_TRUE(log.take().empty());
        EXPECT_EQ(lab.doingId(), 3);
        EXPECT_NE(PlayerLabTask::doing(), nullptr);
    }
    EventManager::GetInstance().RemoveAllEvent();
    EventLog log;
    lab.ActivateId(3);
    EXPECT_FALSE(lab.GetInfo(3)->isLocked);
    EXPECT_EQ(lab.usingId(), 3);
    EXPECT_EQ(lab.doingId(), 0);
    EXPECT_EQ(lab.energyBottles(), 5) << "the caller takes the bottles";
    EXPECT_EQ(PlayerLabTask::doing(), nullptr);
    EXPECT_EQ(log.take(), (Events{"LAB_ACTIVATED", "LAB_USING_UPDATED"}));
    // Reports after the activation go nowhere.
    PlayerLabTask::AddAmount(PlayerLabTask::BOMB_TNT, 1);
    // The "0" was written when the book for lab 3 was started. With no book open, the report of 1
    // must not change it.
    EXPECT_EQ(prefs().getString("TANKORB_task_bombTNT"), "0");
    // An unlocked lab cannot be activated again.
    lab.SetDoingId(3);
    EXPECT_EQ(lab.doingId(), 0);
}

TEST_F(PlayerLabTest, BottlesAndTheHelpFlagAreStored) {
    PlayerLab& lab = PlayerLab::inst();
    EventLog log;
    lab.set_energyBottles(11);
    EXPECT_EQ(log.take(), (Events{"PLAYER_ENERGY_BOTTLES_UPDATED"}));
    EXPECT_EQ(prefs().getInt("TANKORB_lab_energyBottles"), 11);

    EXPECT_FALSE(lab.GetAutoShowHelp(2));
    lab.SetAutoShowHelp(2);
    EXPECT_TRUE(lab.GetAutoShowHelp(2));
    // The flag is kept for each lab id, so setting it for lab 2 leaves lab 3 unset.
    EXPECT_FALSE(lab.GetAutoShowHelp(3));
    EXPECT_EQ(prefs().getInt("TANKORB_labAutoShowHelp2"), 1);
    // Rebuilding the model proves that the setter saved the bottles itself, since no saveData()
    // call was made. The earlier reference is not used after this.
    EXPECT_EQ(reopen().energyBottles(), 11);
}

TEST_F(PlayerLabTest, SavingWritesExactlyTheLaboratoryKeys) {
    PlayerLab& lab = PlayerLab::inst();
    // Taken after the model exists, so the difference counts what saveData() writes and nothing
    // from building it: four values plus three lock flags make 7.
    const size_t before = prefs().pendingChanges();
    lab.saveData();
    // usingId, usingId_AD, doingId, energyBottles and one lock flag per lab.
    EXPECT_EQ(prefs().pendingChanges() - before, 7u);
    for (const char* key :
         {"TANKORB_lab_usingId", "TANKORB_lab_usingId_AD", "TANKORB_lab_doingId", "TANKORB_lab_energyBottles",
          "TANKORB_lab_isLock1", "TANKORB_lab_isLock2", "TANKORB_lab_isLock3"})
        EXPECT_TRUE(prefs().hasKey(key)) << key;
    EXPECT_EQ(prefs().getInt("TANKORB_lab_isLock1"), 0);
    // The number in the key is the lab id and not its place in the table, where lab 2 comes third.
    EXPECT_EQ(prefs().getInt("TANKORB_lab_isLock2"), 1);
}

// Works without the fixture because it needs two engines, one after the other, on the same save
// file, with the static objects cleared between them.
TEST(PlayerLabRestartTest, ARestartDuringAnActivationKeepsEveryAmountAndState) {
    const auto root =
        std::filesystem::temp_directory_path() / ("tankorb_playerlab_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tankorb");
    // An asset root of its own: inst() must load the configuration tables itself.
    std::ofstream(root / "tankorb" / "kwib.json") << testsupport::withRequiredTables(kKwib);
    const auto save = root / "save.db";

    // Clears static objects left by earlier tests. Otherwise inst() could return a model built on
    // another engine.
    engine::StaticState::resetAll();
    {
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        PlayerLab& lab = PlayerLab::inst();
        ASSERT_EQ(lab.infos.size(), 3u) << "the tables were loaded on first use";
        lab.set_energyBottles(4);
        lab.set_usingId_AD(2);
        lab.GetInfo(3)->isLocked = false;
        // Putting lab 3 in use also saves the model, which is how the lock opened directly in
        // memory reaches storage.
        lab.SetUsingId(3);
        lab.SetDoingId(2);
        lab.SetAutoShowHelp(2);
        PlayerLabTask::AddAmount(PlayerLabTask::BREAK_GLASS, 5); // done, clamped to 3
        PlayerLabTask::AddAmount(PlayerLabTask::BOMB_TNT, 10);   // done
        PlayerLabTask::AddAmount(PlayerLabTask::WHEEL, 77);      // no row: counting
        PlayerLabTask::GetAward(PlayerLabTask::BOMB_TNT);        // +3 bottles
        // The flush comes while the engine still exists and must succeed, because the second
        // engine knows this run only through the save file.
        ASSERT_TRUE(engine.prefs().flush());
    }
    engine::StaticState::resetAll();
    {
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        // A book appears only once the model is built, so this check has to stand before inst().
        ASSERT_EQ(PlayerLabTask::doing(), nullptr);
        PlayerLab& lab = PlayerLab::inst();
        // 4 bottles set before the restart plus the 3 awarded for the finished task.
        EXPECT_EQ(lab.energyBottles(), 7);
        EXPECT_EQ(lab.usingId(), 3);
        EXPECT_EQ(lab.usingId_AD(), 2);
        EXPECT_EQ(lab.doingId(), 2);
        EXPECT_FALSE(lab.GetInfo(3)->isLocked);
        EXPECT_TRUE(lab.GetInfo(2)->isLocked);
        EXPECT_TRUE(lab.GetAutoShowHelp(2));

        // Start-up's call with the saved lab restores the same book.
        lab.SetDoingId(lab.doingId());
        const PlayerLabTask* book = PlayerLabTask::doing();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->GetAmount(PlayerLabTask::BREAK_GLASS), 3u);
        EXPECT_EQ(book->GetState(PlayerLabTask::BREAK_GLASS), State::DONE);
        EXPECT_EQ(book->GetAmount(PlayerLabTask::BOMB_TNT), 10u);
        EXPECT_EQ(book->GetState(PlayerLabTask::BOMB_TNT), State::GOT_AWARD);
        EXPECT_EQ(book->GetAmount(PlayerLabTask::WHEEL), 77u);
        EXPECT_EQ(book->GetState(PlayerLabTask::WHEEL), State::DOING);
        // The player is still at level 1 with a target of 2, so this task keeps counting.
        EXPECT_EQ(book->GetAmount(PlayerLabTask::USER_LEVEL), 1u);
        EXPECT_EQ(book->GetState(PlayerLabTask::USER_LEVEL), State::DOING);
    }
    // The static objects go before the directory is removed, and the next test starts without
    // them.
    engine::StaticState::resetAll();
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Tankorb
