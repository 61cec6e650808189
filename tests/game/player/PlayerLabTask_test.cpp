// PlayerLabTask: reports with and without a book, the keys set from the player's state, the
// clamp to the target, states that never go back, large-number reports, starting a book,
// reading a stored book (bad texts included), taking rewards and the cash-window hook.
#include "game/player/PlayerLabTask.h"

#include "engine/prefs/Preferences.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerPaoDan.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tankorb {
namespace {

using State = PlayerLabTask::State;
// The largest count a task can hold. It serves both as the value where adding must stop and as an
// amount that reaches any target.
constexpr uint64_t U64_MAX = std::numeric_limits<uint64_t>::max();

// Eight user levels; ammunition and fortresses up to 5 (fortress 5 opens at 3 finished
// chapters); two labs. Tasks with exact targets for the keys under test; "finishWheel" and
// "getOfflineIncome" have no row on purpose.
constexpr const char* kKwib = R"({
  "levels": [
    {"user_level": 1, "level_up_exp": 10}, {"user_level": 2, "level_up_exp": 10},
    {"user_level": 3, "level_up_exp": 10}, {"user_level": 4, "level_up_exp": 10},
    {"user_level": 5, "level_up_exp": 10}, {"user_level": 6, "level_up_exp": 10},
    {"user_level": 7, "level_up_exp": 10}, {"user_level": 8, "level_up_exp": 10}
  ],
  "ammos": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}],
  "trips": [{"id": 1, "unlock_level": 0}, {"id": 2, "unlock_level": 1}, {"id": 3, "unlock_level": 1},
            {"id": 4, "unlock_level": 2}, {"id": 5, "unlock_level": 3}],
  "labs": [{"id": 1, "unlock_need": 0}, {"id": 2, "unlock_need": 10}],
  "lab_tasks": [
    {"id": 1, "key": "breakGlass", "amount": 3, "award": 2, "cash_point": 0},
    {"id": 2, "key": "bombTNT", "amount": 10, "award": 3, "cash_point": 500},
    {"id": 3, "key": "getDiamonds", "amount": 100, "award": 4, "cash_point": 800},
    {"id": 4, "key": "getUserLevel", "amount": 7, "award": 5, "cash_point": 0},
    {"id": 5, "key": "unlockTankLevel", "amount": 3, "award": 1, "cash_point": 0},
    {"id": 6, "key": "unlockTandem", "amount": 1, "award": 1, "cash_point": 0},
    {"id": 7, "key": "unlockCoastalIsland", "amount": 1, "award": 1, "cash_point": 0},
    {"id": 8, "key": "getGolds", "amount": 1000, "award": 1, "cash_point": 0},
    {"id": 9, "key": "useHole", "amount": 5, "award": 1, "cash_point": 0}
  ],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

// Sets one of the cash layer's hooks for a test and puts the old one back afterwards.
template <typename Fn>
class HookGuard {
public:
    // The exchange stores the new hook and hands back the old one in one step, so old_ holds what
    // the destructor has to restore.
    HookGuard(Fn& hook, Fn value) : hook_(hook), old_(std::exchange(hook, std::move(value))) {}
    // Runs also when an ASSERT leaves the test early, so a hook that refers to a test's locals
    // cannot stay behind in the static.
    ~HookGuard() { hook_ = std::move(old_); }
    // A copy would put the old hook back a second time, perhaps over a newer one.
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

private:
    Fn& hook_;
    Fn old_;
};

// Runs task reports against a small config and checks each result twice: in the book in memory and
// in the texts written to the preferences. A book comes from Start, which clears the counts, or
// from Restore, which reads the stored texts; doing() then gives the current one, or null after
// Finish. Reports and rewards go through static calls that act on that book, and rewards end up as
// energy bottles in PlayerLab. The player's level, tank, shells and chapters feed the keys that
// are set and not counted.
class PlayerLabTaskTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The base SetUp has to come first, as the preferences below belong to its engine. The
        // targets and awards the tests expect are the numbers in this text.
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        // A returning player, so that the stored level is read.
        prefs().setInt("isNewPlayer", 0);
    }

    engine::Preferences& prefs() { return engine().prefs(); }

    // A fresh book, as starting an activation makes it.
    PlayerLabTask& startBook() {
        // Start must come before doing(), which is null without a book. Tests that start again
        // take a new reference each time.
        PlayerLabTask::Start();
        return *PlayerLabTask::doing();
    }

    // The full key is written out here and not built with dataKey, so a change to the stored
    // format fails the tests. The fallback text tells a key that was never written from one that
    // holds "0".
    [[nodiscard]] std::string storedAmount(std::string_view key) {
        return prefs().getString("TANKORB_task_" + std::string(key), "<missing>");
    }
    [[nodiscard]] std::string storedState(std::string_view key) {
        return prefs().getString("TANKORB_taskState_" + std::string(key), "<missing>");
    }
};

TEST_F(PlayerLabTaskTest, WithoutABookReportsChangeNothingInStorage) {
    ASSERT_EQ(PlayerLab::inst().doingId(), 0);
    ASSERT_EQ(PlayerLabTask::doing(), nullptr);
    // Comparing this count before and after catches a write to any key, also one the loop below
    // does not look at.
    const size_t pendingBefore = prefs().pendingChanges();

    PlayerLabTask::AddAmount(PlayerLabTask::BREAK_GLASS, 1);
    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_DIAMONDS, uint64_t{500});
    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_GOLDS, LargeNum(uint64_t{5}));
    // This key is set from the player's level, so without the check for a book even a report of 0
    // could write something.
    PlayerLabTask::AddAmount(PlayerLabTask::USER_LEVEL, 0);
    PlayerLabTask::GetAward(PlayerLabTask::BREAK_GLASS);

    EXPECT_EQ(PlayerLabTask::doing(), nullptr);
    EXPECT_EQ(prefs().pendingChanges(), pendingBefore);
    for (std::string_view key : PlayerLabTask::keys) {
        EXPECT_FALSE(prefs().hasKey("TANKORB_task_" + std::string(key))) << key;
        EXPECT_FALSE(prefs().hasKey("TANKORB_taskState_" + std::string(key))) << key;
    }
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 0);
}

TEST_F(PlayerLabTaskTest, StartingABookClearsEveryKeyAndFillsTheStateKeys) {
    // What an earlier activation left behind.
    for (std::string_view key : PlayerLabTask::keys) {
        // Leftovers that differ from a fresh book in both count and state, so a key that Start
        // skipped would show.
        prefs().setString("TANKORB_task_" + std::string(key), "2");
        prefs().setString("TANKORB_taskState_" + std::string(key), "GOT_AWARD");
    }
    // Written to storage and not through set_level, so the test also covers a level that is read
    // from the preferences.
    prefs().setInt("level", 4);
    PlayerData::me().unlockTankId = 3;

    PlayerLabTask& book = startBook();

    // All twenty keys are in the book although the fixture has rows for only nine; a key without a
    // row simply has no target.
    ASSERT_EQ(book.infos.size(), 20u);
    ASSERT_EQ(book.states.size(), 20u);
    for (std::string_view key : PlayerLabTask::keys) {
        uint64_t expected = 0;
        State state = State::DOING;
        if (key == PlayerLabTask::USER_LEVEL)
            expected = 4; // target 7: still counting
        if (key == PlayerLabTask::TANK_LEVEL) {
            expected = 3; // target 3: done at once
            state = State::DONE;
        }
        EXPECT_EQ(book.GetAmount(key), expected) << key;
        EXPECT_EQ(book.GetState(key), state) << key;
        EXPECT_EQ(storedAmount(key), std::to_string(expected)) << key;
        EXPECT_EQ(storedState(key), PlayerLabTask::StateName(state)) << key;
    }
}

TEST_F(PlayerLabTaskTest, StartingAtAUserLevelMarksTheLevelTaskDoneWhenTheTargetIsReached) {
    struct Case {
        int level;
        State state;
    };
    // Target 7. The start sets the level as it is: it is not clamped.
    for (const Case& c : {Case{6, State::DOING}, Case{7, State::DONE}, Case{8, State::DONE}}) {
        // Set before the start, because Start takes the level as it finds it.
        PlayerData::me().set_level(c.level);
        PlayerLabTask& book = startBook();
        EXPECT_EQ(book.GetAmount(PlayerLabTask::USER_LEVEL), static_cast<uint64_t>(c.level)) << c.level;
        EXPECT_EQ(book.GetState(PlayerLabTask::USER_LEVEL), c.state) << c.level;
    }
}

TEST_F(PlayerLabTaskTest, DiamondsReachTheTargetAndTheStateStaysAfterTheReward) {
    PlayerLabTask& book = startBook();
    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_DIAMONDS, uint64_t{60});
    EXPECT_EQ(book.GetAmount(PlayerLabTask::GET_DIAMONDS), 60u);
    EXPECT_EQ(book.GetState(PlayerLabTask::GET_DIAMONDS), State::DOING);

    // 60 + 60 = 120, which is cut to the target of 100 before it is stored.
    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_DIAMONDS, uint64_t{60});
    EXPECT_EQ(book.GetAmount(PlayerLabTask::GET_DIAMONDS), 100u) << "clamped to the target";
    EXPECT_EQ(book.GetState(PlayerLabTask::GET_DIAMONDS), State::DONE);
    EXPECT_EQ(storedAmount(PlayerLabTask::GET_DIAMONDS), "100");
    EXPECT_EQ(storedState(PlayerLabTask::GET_DIAMONDS), "DONE");

    PlayerLabTask::GetAward(PlayerLabTask::GET_DIAMONDS);
    EXPECT_EQ(book.GetState(PlayerLabTask::GET_DIAMONDS), State::GOT_AWARD);
    EXPECT_EQ(storedState(PlayerLabTask::GET_DIAMONDS), "GOT_AWARD");
    // The award of the row for this key is 4 bottles.
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 4);

    // A report after the reward changes neither the count, which is already at the target, nor the
    // state, so the same task cannot be made ready for a second payment.
    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_DIAMONDS, uint64_t{500});
    EXPECT_EQ(book.GetAmount(PlayerLabTask::GET_DIAMONDS), 100u);
    EXPECT_EQ(book.GetState(PlayerLabTask::GET_DIAMONDS), State::GOT_AWARD);
    PlayerLabTask::GetAward(PlayerLabTask::GET_DIAMONDS);
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 4) << "a reward is taken once";
}

TEST_F(PlayerLabTaskTest, ReportsAddOrSetByKey) {
    struct Case {
        const char* what;
        std::string_view key;
        std::vector<int64_t> reports;
        uint64_t amount;
        State state;
    };
    // The reports of a case are made one after the other on a fresh book. {8, 8} gives 8, then 16,
    // cut to the target of 10. {2, -5} stays at 2 and does not fall to 0. {40, 2} has no row, so
    // 42 is neither cut nor ever done.
    const std::vector<Case> cases = {
        {"counted keys add", PlayerLabTask::BOMB_TNT, {3, 4}, 7, State::DOING},
        {"reaching the target", PlayerLabTask::BREAK_GLASS, {1, 1, 1}, 3, State::DONE},
        {"passing the target clamps", PlayerLabTask::BOMB_TNT, {8, 8}, 10, State::DONE},
        {"a negative report adds nothing", PlayerLabTask::USE_HOLE, {2, -5}, 2, State::DOING},
        {"a zero report adds nothing", PlayerLabTask::USE_HOLE, {0}, 0, State::DOING},
        {"without a row: no target, never done", PlayerLabTask::WHEEL, {40, 2}, 42, State::DOING},
        {"the level is set, the value ignored", PlayerLabTask::USER_LEVEL, {999}, 5, State::DOING},
        {"the tank is set, the value ignored", PlayerLabTask::TANK_LEVEL, {999}, 2, State::DOING},
        {"the tandem is set from the ammunition", PlayerLabTask::AMMO_TANDEM, {5}, 0, State::DOING},
        {"the island is set from the fortresses",
         PlayerLabTask::LVCHENG_COASTAL_ISLAND,
         {5},
         0,
         State::DOING},
    };
    for (const Case& c : cases) {
        // Closes the last case's book first, so that resetting the player's level and tank cannot
        // touch it.
        PlayerLabTask::Finish();
        PlayerData::me().set_level(1);
        PlayerData::me().unlockTankId = 1;
        PlayerLabTask& book = startBook();
        // The player moves on while the book is open. The expected 5 and 2 differ from the values
        // at the start (1 and 1) and from the reported 999, so they can only come from the
        // player's state. Both stay below their targets, 7 and 3.
        PlayerData::me().set_level(5);
        PlayerData::me().unlockTankId = 2;
        for (int64_t value : c.reports)
            PlayerLabTask::AddAmount(c.key, value);
        EXPECT_EQ(book.GetAmount(c.key), c.amount) << c.what;
        EXPECT_EQ(book.GetState(c.key), c.state) << c.what;
        EXPECT_EQ(storedAmount(c.key), std::to_string(c.amount)) << c.what;
    }
}

TEST_F(PlayerLabTaskTest, TheUnlockKeysFollowTheAmmunitionAndFortresses) {
    PlayerLabTask& book = startBook();
    EXPECT_EQ(book.GetAmount(PlayerLabTask::AMMO_TANDEM), 0u);
    EXPECT_EQ(book.GetAmount(PlayerLabTask::LVCHENG_COASTAL_ISLAND), 0u);

    PlayerPaoDan::inst().DoUnlock(PlayerPaoDan::ID_TANDEM);
    // The reported value does not matter for this key: a 0 makes the book look at the ammunition
    // again, and the count goes from 0 to 1, which is the target.
    PlayerLabTask::AddAmount(PlayerLabTask::AMMO_TANDEM, 0);
    EXPECT_EQ(book.GetAmount(PlayerLabTask::AMMO_TANDEM), 1u);
    EXPECT_EQ(book.GetState(PlayerLabTask::AMMO_TANDEM), State::DONE);

    // Three finished chapters are exactly what fortress 5 asks for in the fixture.
    PlayerData::me().finishChapter = 3;
    PlayerLabTask::AddAmount(PlayerLabTask::LVCHENG_COASTAL_ISLAND, 0);
    EXPECT_EQ(book.GetAmount(PlayerLabTask::LVCHENG_COASTAL_ISLAND), 1u);
    EXPECT_EQ(book.GetState(PlayerLabTask::LVCHENG_COASTAL_ISLAND), State::DONE);

    // Unlocked before the activation starts: done at once.
    PlayerLabTask& next = startBook();
    EXPECT_EQ(next.GetState(PlayerLabTask::AMMO_TANDEM), State::DONE);
    EXPECT_EQ(next.GetState(PlayerLabTask::LVCHENG_COASTAL_ISLAND), State::DONE);
}

TEST_F(PlayerLabTaskTest, CountsStopAtTheLargestValueInsteadOfWrapping) {
    PlayerLabTask& book = startBook();
    // The wheel key has no row, so no target can hide a wrap. (2^64 - 2) + 5 would wrap round to
    // 3; the count has to stop at the largest value instead.
    PlayerLabTask::AddAmount_Big(PlayerLabTask::WHEEL, U64_MAX - 1);
    PlayerLabTask::AddAmount_Big(PlayerLabTask::WHEEL, uint64_t{5});
    EXPECT_EQ(book.GetAmount(PlayerLabTask::WHEEL), U64_MAX);
    EXPECT_EQ(storedAmount(PlayerLabTask::WHEEL), "18446744073709551615");

    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_DIAMONDS, U64_MAX);
    // The count is already 100 here. Added without a check, 100 + (2^64 - 1) would wrap to 99 and
    // slip under the target, so the sum has to be limited before it is compared.
    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_DIAMONDS, U64_MAX);
    EXPECT_EQ(book.GetAmount(PlayerLabTask::GET_DIAMONDS), 100u);
}

TEST_F(PlayerLabTaskTest, LargeNumberReportsCountOnlyGold) {
    struct Case {
        const char* what;
        std::string_view key;
        std::vector<const char*> reports;
        uint64_t amount;
        State state;
    };
    // Gold is the one key a large number can raise. 300 + 400 stays at 700, while 600 + 600 = 1200
    // is cut to 1000. A report at or above the target gives the target itself, so a value that
    // does not fit into 64 bits need not be converted.
    const std::vector<Case> cases = {
        {"gold below the target adds", PlayerLabTask::GET_GOLDS, {"300", "400"}, 700, State::DOING},
        {"gold adding past the target clamps", PlayerLabTask::GET_GOLDS, {"600", "600"}, 1000, State::DONE},
        {"gold at the target is the target", PlayerLabTask::GET_GOLDS, {"1000"}, 1000, State::DONE},
        {"gold far beyond 64 bits is the target", PlayerLabTask::GET_GOLDS, {"5cc"}, 1000, State::DONE},
        {"diamonds as a large number count nothing", PlayerLabTask::GET_DIAMONDS, {"5000"}, 0, State::DOING},
        {"nor do other keys", PlayerLabTask::BOMB_TNT, {"9"}, 0, State::DOING},
    };
    for (const Case& c : cases) {
        // A new start per case, because several cases use the same key and would otherwise add to
        // each other.
        PlayerLabTask& book = startBook();
        for (const char* text : c.reports)
            PlayerLabTask::AddAmount_Big(c.key, LargeNum(std::string_view(text)));
        EXPECT_EQ(book.GetAmount(c.key), c.amount) << c.what;
        EXPECT_EQ(book.GetState(c.key), c.state) << c.what;
    }

    // A large-number report of another key still clamps what is there.
    PlayerLabTask& book = startBook();
    // SetAmount stores 25 as given, above the target of 10. The report after it adds nothing for
    // this key but brings the count down to 10.
    book.SetAmount(PlayerLabTask::BOMB_TNT, uint64_t{25});
    PlayerLabTask::AddAmount_Big(PlayerLabTask::BOMB_TNT, LargeNum(uint64_t{1}));
    EXPECT_EQ(book.GetAmount(PlayerLabTask::BOMB_TNT), 10u);
}

TEST_F(PlayerLabTaskTest, SetAmountNeverMovesAStateBackAndIgnoresUnknownKeys) {
    PlayerLabTask& book = startBook();
    book.SetAmount(PlayerLabTask::BREAK_GLASS, 3);
    ASSERT_EQ(book.GetState(PlayerLabTask::BREAK_GLASS), State::DONE);
    // The count may go down, the state may not: a finished task keeps its claim to the reward even
    // when its count is set back.
    book.SetAmount(PlayerLabTask::BREAK_GLASS, 0);
    EXPECT_EQ(book.GetAmount(PlayerLabTask::BREAK_GLASS), 0u);
    EXPECT_EQ(book.GetState(PlayerLabTask::BREAK_GLASS), State::DONE);

    PlayerLabTask::GetAward(PlayerLabTask::BREAK_GLASS);
    // The target is reached again after the reward; going back to DONE here would let it be paid a
    // second time.
    book.SetAmount(PlayerLabTask::BREAK_GLASS, 3);
    EXPECT_EQ(book.GetState(PlayerLabTask::BREAK_GLASS), State::GOT_AWARD);
    EXPECT_EQ(storedState(PlayerLabTask::BREAK_GLASS), "GOT_AWARD");

    // Turned straight into an unsigned number, -4 would be 2^64 - 4 and finish the task at once,
    // so negative values are caught first.
    book.SetAmount(PlayerLabTask::USE_HOLE, -4);
    EXPECT_EQ(book.GetAmount(PlayerLabTask::USE_HOLE), 0u) << "a negative int is taken as 0";
    EXPECT_EQ(book.GetState(PlayerLabTask::USE_HOLE), State::DOING);

    const size_t pendingBefore = prefs().pendingChanges();
    // The explicit uint64_t picks the unsigned overload, while the calls above with plain ints use
    // the signed one. Both unknown keys must leave storage untouched.
    book.SetAmount("", uint64_t{5});
    book.SetAmount("noSuchTask", uint64_t{5});
    PlayerLabTask::AddAmount("noSuchTask", 5);
    EXPECT_EQ(prefs().pendingChanges(), pendingBefore);
    EXPECT_FALSE(prefs().hasKey("TANKORB_task_noSuchTask"));
    // Neither the writes above nor a lookup may add an entry for an unknown key; the reads below
    // answer with the defaults, 0 and DOING.
    EXPECT_EQ(book.infos.size(), 20u);
    EXPECT_EQ(book.GetAmount("noSuchTask"), 0u);
    EXPECT_EQ(book.GetState(""), State::DOING);
}

TEST_F(PlayerLabTaskTest, ABookIsReadFromStorageAndBadTextsReadAsZeroOrDoing) {
    struct Case {
        std::optional<const char*> amountText;
        std::optional<const char*> stateText;
        uint64_t amount;
        State state;
    };
    // The whole text has to be a plain number that fits into 64 bits: 18446744073709551615 is the
    // largest, and one more reads as 0. A sign, a leading space or trailing letters also give 0,
    // not the part that could be read. State names must match exactly, so "done", "Done" and a
    // trailing space all fall back to DOING.
    const std::vector<Case> cases = {
        {"42", "DONE", 42, State::DONE},
        {"18446744073709551615", "GOT_AWARD", U64_MAX, State::GOT_AWARD},
        {"18446744073709551616", "DOING", 0, State::DOING},
        {std::nullopt, std::nullopt, 0, State::DOING},
        {"", "", 0, State::DOING},
        {"abc", "done", 0, State::DOING},
        {"-5", "1", 0, State::DOING},
        {"12abc", "GOT_AWARD ", 0, State::DOING},
        {" 7", "Done", 0, State::DOING},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.amountText.value_or("<none>")) + " / " + c.stateText.value_or("<none>");
        // Deleted first, so that the case without texts meets missing keys and not those of the
        // case before.
        prefs().deleteKey("TANKORB_task_breakGlass");
        prefs().deleteKey("TANKORB_taskState_breakGlass");
        if (c.amountText)
            prefs().setString("TANKORB_task_breakGlass", *c.amountText);
        if (c.stateText)
            prefs().setString("TANKORB_taskState_breakGlass", *c.stateText);
        PlayerLabTask::Restore();
        const PlayerLabTask& book = *PlayerLabTask::doing();
        EXPECT_EQ(book.GetAmount(PlayerLabTask::BREAK_GLASS), c.amount) << what;
        EXPECT_EQ(book.GetState(PlayerLabTask::BREAK_GLASS), c.state) << what;
        // Only one key is varied; the book still gets an entry for each of the others.
        EXPECT_EQ(book.infos.size(), 20u);
    }
}

TEST_F(PlayerLabTaskTest, RewardsArePaidOnlyForADoneTaskOfTheBook) {
    struct Case {
        const char* what;
        bool withBook;
        std::string_view key;
        State stored; // the task's state before the call
        State after;  // as the book answers afterwards (an unknown key is not in it: DOING)
        int bottles;
    };
    // The 3 bottles are the award of the bombTNT row. The last case has no row, hence no award,
    // but still moves on to GOT_AWARD, so a task whose row is gone does not stay claimable.
    const std::vector<Case> cases = {
        {"done", true, PlayerLabTask::BOMB_TNT, State::DONE, State::GOT_AWARD, 3},
        {"still counting", true, PlayerLabTask::BOMB_TNT, State::DOING, State::DOING, 0},
        {"already taken", true, PlayerLabTask::BOMB_TNT, State::GOT_AWARD, State::GOT_AWARD, 0},
        {"not a task key", true, "noSuchTask", State::DONE, State::DOING, 0},
        {"empty key", true, "", State::DONE, State::DOING, 0},
        {"no book", false, PlayerLabTask::BOMB_TNT, State::DONE, State::DONE, 0},
        {"done without a row pays nothing", true, PlayerLabTask::OFFLINE_INCOME, State::DONE,
         State::GOT_AWARD, 0},
    };
    for (const Case& c : cases) {
        PlayerLab::inst().set_energyBottles(0);
        // The state is planted as stored text and read by Restore, which reaches each starting
        // state directly, without reports or an earlier reward.
        prefs().setString("TANKORB_taskState_" + std::string(c.key), PlayerLabTask::StateName(c.stored));
        PlayerLabTask::Restore();
        // Finish drops the book from memory but leaves the stored state, which the check further
        // down still expects to find as DONE.
        if (!c.withBook)
            PlayerLabTask::Finish();
        int bottleEvents = 0;
        EventManager::GetInstance().AddEventListener(
            GameEvents::PLAYER_ENERGY_BOTTLES_UPDATED,
            EventListener::Bind(this, "bottles", [&bottleEvents](const std::any&) { ++bottleEvents; }));

        PlayerLabTask::GetAward(c.key);

        // The listener refers to a counter that ends with this pass, so it has to go before the
        // next case.
        EventManager::GetInstance().RemoveAllEvent();
        EXPECT_EQ(PlayerLab::inst().energyBottles(), c.bottles) << c.what;
        // The balance is compared in storage too, so a payment that was only made in memory would
        // fail.
        EXPECT_EQ(prefs().getInt("TANKORB_lab_energyBottles"), c.bottles) << c.what;
        // One event for a payment and none for an award of nothing, even though that task is
        // marked as taken.
        EXPECT_EQ(bottleEvents, c.bottles > 0 ? 1 : 0) << c.what;
        // Only a taken reward writes the state key.
        const bool taken = c.withBook && c.after == State::GOT_AWARD;
        EXPECT_EQ(storedState(c.key), PlayerLabTask::StateName(taken ? State::GOT_AWARD : c.stored))
            << c.what;
        // Without a book doing() is null and there is no state to ask for.
        if (c.withBook) {
            EXPECT_EQ(PlayerLabTask::doing()->GetState(c.key), c.after) << c.what;
        }
    }
}

TEST_F(PlayerLabTaskTest, CashPointsOpenTheWindowOnlyWithTheCashLayerOn) {
    struct Case {
        const char* what;
        bool hooked;
        bool cashOn;
        std::string_view key;
        std::vector<int> windows;
        int bottles;
    };
    // The expected window value is the cash_point of the task's row: 500 for bombTNT, while 0 for
    // breakGlass opens nothing. The diamonds task has 800 but no switch is wired, which counts as
    // off. The bottles are paid in each case.
    const std::vector<Case> cases = {
        {"cash on, task with cash points", true, true, PlayerLabTask::BOMB_TNT, {500}, 3},
        {"cash on, task without cash points", true, true, PlayerLabTask::BREAK_GLASS, {}, 2},
        {"cash off", true, false, PlayerLabTask::BOMB_TNT, {}, 3},
        {"no switch wired: off", false, false, PlayerLabTask::GET_DIAMONDS, {}, 4},
    };
    for (const Case& c : cases) {
        std::vector<int> windows;
        // The list is declared before the guard, so it is still alive when the guard takes the
        // hook away that writes to it.
        HookGuard<std::function<void(int)>> window(
            PlayerLabTask::openLabTaskCashWindow,
            [&windows](int cashPoint) { windows.push_back(cashPoint); });
        // An empty function stands for a switch that nobody has set; calling it would throw, so
        // the reward code has to test it first.
        HookGuard<std::function<bool()>> cash(PlayerLabTask::isCashLayerEnabled,
                                              c.hooked ? std::function<bool()>([&c] { return c.cashOn; })
                                                       : std::function<bool()>());
        PlayerLab::inst().set_energyBottles(0);
        PlayerLabTask& book = startBook();
        // High enough for any target, so each case reaches DONE whatever its row asks for.
        book.SetAmount(c.key, U64_MAX);
        ASSERT_EQ(book.GetState(c.key), State::DONE) << c.what;

        PlayerLabTask::GetAward(c.key);
        EXPECT_EQ(windows, c.windows) << c.what;
        EXPECT_EQ(PlayerLab::inst().energyBottles(), c.bottles) << c.what;
    }

    // Cash on but no window wired yet: the bottles are paid all the same.
    HookGuard<std::function<bool()>> cash(PlayerLabTask::isCashLayerEnabled, [] { return true; });
    HookGuard<std::function<void(int)>> window(PlayerLabTask::openLabTaskCashWindow, {});
    PlayerLab::inst().set_energyBottles(0);
    startBook().SetAmount(PlayerLabTask::BOMB_TNT, uint64_t{10});
    PlayerLabTask::GetAward(PlayerLabTask::BOMB_TNT);
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 3);
}

TEST_F(PlayerLabTaskTest, AListenerAskingAgainDuringTheRewardIsNotPaidTwice) {
    PlayerLabTask& book = startBook();
    book.SetAmount(PlayerLabTask::BOMB_TNT, uint64_t{10});
    // The listener asks for the same reward from inside the payment's own event. That stays at 3
    // bottles only if the task is marked GOT_AWARD before the event goes out; marked later, the
    // nested call would find it DONE and pay again.
    EventManager::GetInstance().AddEventListener(GameEvents::PLAYER_ENERGY_BOTTLES_UPDATED,
                                                 EventListener::Bind(this, "again", [](const std::any&) {
                                                     PlayerLabTask::GetAward(PlayerLabTask::BOMB_TNT);
                                                 }));
    PlayerLabTask::GetAward(PlayerLabTask::BOMB_TNT);
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 3);
}

// Needs no engine or config, as it only looks at the static names, hence the plain TEST.
TEST(PlayerLabTaskNames, StateNamesRoundTripAndKeysAreTheTwentyInOrder) {
    for (State s : {State::DOING, State::DONE, State::GOT_AWARD})
        EXPECT_EQ(PlayerLabTask::ParseState(PlayerLabTask::StateName(s)), s);
    // The first, tenth and last key pin the order without repeating the whole list.
    EXPECT_EQ(PlayerLabTask::keys.front(), "finishChallenge");
    EXPECT_EQ(PlayerLabTask::keys[9], "getDiamonds");
    EXPECT_EQ(PlayerLabTask::keys.back(), "getOfflineIncome");
    // Compares each pair once, since two equal keys would share one stored count and one state.
    for (size_t i = 0; i < PlayerLabTask::keys.size(); ++i)
        for (size_t j = i + 1; j < PlayerLabTask::keys.size(); ++j)
            EXPECT_NE(PlayerLabTask::keys[i], PlayerLabTask::keys[j]);
    // These are the keys without the "TANKORB_" in front, which the stored names read above do
    // have.
    EXPECT_EQ(PlayerLabTask::dataKey("breakGlass"), "task_breakGlass");
    EXPECT_EQ(PlayerLabTask::stateKey("breakGlass"), "taskState_breakGlass");
}

} // namespace
} // namespace Tankorb
