// PlayerCashPoint: the caps with and without a server limit and the lazy clamping, the setters'
// reports and events, the credits per source, the daily endless limit on the network date, the
// unlock-packet rules, the newcomer packet, the withdrawal bookkeeping, the stored keys and a
// restart through a save file.
#include "game/cash/PlayerCashPoint.h"

#include "engine/runtime/Engine.h"
#include "engine/util/Clock.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/store/GameData.h"
#include "support/EngineFixture.h"
#include "support/EventRecorder.h"
#include "support/SaveFileRestart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using LocalTime = engine::Clock::LocalTime;

// A small config that the fixture loads and the restart test hands over again. The ids 1 to 4 of
// the cash ranges match the typeId values of the four cash sources.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10, "reward_diamond": 0}],
  "cash_ranges": [
    {"id": 1, "got1": 0, "got2": 5, "random1": 0.5, "random2": 1.0},
    {"id": 2, "got1": 0, "got2": 100, "random1": 0.05, "random2": 0.1},
    {"id": 3, "got1": 0, "got2": 100, "random1": 0.2, "random2": 0.2},
    {"id": 4, "got1": 0, "got2": 100, "random1": 0.3, "random2": 0.3}
  ],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

// Builds a local time from a calendar day and an hour. With the hour left out it is midnight, the
// form in which the endless day is stored.
LocalTime at(int y, unsigned m, unsigned d, int h = 0) {
    return LocalTime(date::local_days{date::year{y} / date::month{m} / date::day{d}}) + std::chrono::hours{h};
}

// Every test works on the PlayerCashPoint singleton, whose values are backed by GameData keys. The
// fixture turns the layer on, replaces the server report with a counter and offers a way to
// rebuild the singleton from its keys. A test can therefore compare the live value, the stored
// value and the number of reports.
class PlayerCashPointTest : public testsupport::EngineFixture {
protected:
    // The layer has to be switched on here because it starts off, and with it off canGetCash
    // refuses and no newcomer packet is given.
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        PlayerCashPoint::isEnabled = true;
        // Counts the reports in place of sending them; tests set the counter back to 0 just before
        // the step they measure.
        PlayerCashPoint::sendAmountToServer = [this] { ++reports; };
    }

    // Fetches the instance on each call instead of keeping a reference, since Destroy() would
    // leave a kept one dangling.
    static PlayerCashPoint& cp() { return PlayerCashPoint::inst(); }
    // The model as a new process would build it from the stored keys.
    static PlayerCashPoint& reread() {
        // A reference taken before this call must not be used afterwards. Values survive only if
        // their setters have already written them to GameData.
        PlayerCashPoint::Destroy();
        return PlayerCashPoint::inst();
    }
    // Without a value only the flag is cleared and datetimeStart keeps its old content, so code
    // under test has to look at the flag first.
    static void setNetworkDay(std::optional<LocalTime> t) {
        GameCtrl::hasDetectDateTime = t.has_value();
        if (t)
            GameCtrl::datetimeStart = *t;
    }

    int reports = 0;
};

// --- caps and clamping ---

TEST_F(PlayerCashPointTest, CapsFollowTheServerLimit) {
    struct Case {
        int maxBalance;
        float maxCash;
        float maxTotal;
    };
    // The limit is in fen. The total cap is the limit in yuan and the cash cap lies 0.4 lower, the
    // most the points can be worth: 5000 gives 50.0 and 49.6. With no limit the caps are 28.44 and
    // 28.04.
    const Case cases[] = {
        {0, 28.04f, 28.44f},
        {-100, 28.04f, 28.44f}, // a negative limit counts as none
        {5000, 49.6f, 50.0f},
        {3000, 29.6f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxBalance);
        cp().set_maxBalance(c.maxBalance);
        EXPECT_FLOAT_EQ(cp().getMaxCash(), c.maxCash);
        EXPECT_FLOAT_EQ(cp().getMaxCashTotal(), c.maxTotal);
    }
}

// The two parts are capped separately: 30 yuan of cash stops at 28.04, and 50000 points stop at
// 40000, worth 0.4. Together they make 28.44, still under the lowest withdrawal tier. A full
// balance refuses even a credit of 0.
TEST_F(PlayerCashPointTest, WithoutALimitTheBalanceStopsBelowTheLowestTier) {
    cp().AddCashByNormalMode(30.0f);
    EXPECT_FLOAT_EQ(cp().cash(), 28.04f);
    EXPECT_FLOAT_EQ(cp().cashOfNormalMode.gotTotal, 30.0f); // the source counts the full credit
    cp().set_amount(50000);
    EXPECT_EQ(cp().amount(), 40000);
    EXPECT_FLOAT_EQ(cp().cashOfAmount(), 0.4f);
    EXPECT_FLOAT_EQ(cp().cashTotal(), 28.44f);
    EXPECT_LT(cp().cashTotal(), PlayerCashPoint::CASHES[0]);
    EXPECT_FALSE(cp().canGetCash(0.0f));
}

TEST_F(PlayerCashPointTest, AValueAboveALoweredCapIsClampedOnTheNextRead) {
    cp().set_maxBalance(5000);
    cp().set_cash(45.0f);
    EXPECT_FLOAT_EQ(cp().cash(), 45.0f);
    // The limit goes away (as after a withdrawal): nothing is refused, the readers clamp.
    cp().set_maxBalance(0);
    EXPECT_FLOAT_EQ(cp().cash(), 28.04f);
    EXPECT_FLOAT_EQ(cp().cashTotal(), 28.04f);
}

// The caps work from above only, so a negative value is kept and read back as it was set.
TEST_F(PlayerCashPointTest, NothingClampsFromBelow) {
    cp().set_cash(-1.5f);
    EXPECT_FLOAT_EQ(cp().cash(), -1.5f);
    cp().set_amount(-20);
    EXPECT_EQ(cp().amount(), -20);
}

TEST_F(PlayerCashPointTest, CanGetCashIsStrictlyBelowTheCap) {
    struct Case {
        bool enabled;
        int maxBalance;
        float cash;
        float add;
        bool expected;
    };
    const Case cases[] = {
        {true, 0, 20.04f, 8.0f, false},   // exactly the cap
        {true, 0, 20.04f, 7.99f, true},   // one fen below
        {true, 0, 28.04f, 0.0f, false},   // full
        {true, 0, 0.0f, 0.0f, true},      // empty
        {false, 0, 0.0f, 0.0f, false},    // layer off
        {true, 5000, 41.6f, 8.0f, false}, // exactly the server cap 49.6
        {true, 5000, 41.6f, 7.99f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.maxBalance << " " << c.cash << "+" << c.add);
        PlayerCashPoint::isEnabled = c.enabled;
        // The limit goes in before the cash, because set_cash clamps to the cap of the moment:
        // 41.6 would be cut to 28.04 while the limit is still 0.
        cp().set_maxBalance(c.maxBalance);
        cp().set_cash(c.cash);
        EXPECT_EQ(cp().canGetCash(c.add), c.expected);
    }
}

// --- setters: reports and events ---

TEST_F(PlayerCashPointTest, SettersReportOnlyChangesAndTheStoresAlwaysAnnounce) {
    testsupport::EventRecorder events({GameEvents::PLAYER_CASH_POINT_UPDATED});
    struct Case {
        const char* what;
        std::function<void()> set;
        int reports;
        int events;
    };
    // The rows run in order and build on each other. Setting 99 stores the cap of 28.04, which is
    // a change and is reported; setting 99 again gives the same stored value, so there is an event
    // but no report. In the same way 90000 and then 70000 points both end at 40000.
    const Case cases[] = {
        {"cash changed", [] { cp().set_cash(1.5f); }, 1, 1},
        {"cash the same", [] { cp().set_cash(1.5f); }, 0, 1},
        {"cash above the cap, stored as the cap", [] { cp().set_cash(99.0f); }, 1, 1},
        {"cash above the cap again", [] { cp().set_cash(99.0f); }, 0, 1},
        {"amount changed", [] { cp().set_amount(300); }, 1, 1},
        {"amount the same", [] { cp().set_amount(300); }, 0, 1},
        {"amount above the cap", [] { cp().set_amount(90000); }, 1, 1},
        {"amount above the cap again", [] { cp().set_amount(70000); }, 0, 1},
        {"videos changed", [] { cp().set_videoNums(3); }, 1, 0},
        {"videos the same", [] { cp().set_videoNums(3); }, 0, 0},
        {"limit", [] { cp().set_maxBalance(4000); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports = 0;
        c.set();
        EXPECT_EQ(reports, c.reports);
        // take() also empties the recorder, so each row counts its own events.
        EXPECT_EQ(events.take().size(), static_cast<size_t>(c.events));
    }
}

// The hook may be empty, so the setters have to check it before calling.
TEST_F(PlayerCashPointTest, WithoutAServerHookTheSettersStillWork) {
    PlayerCashPoint::sendAmountToServer = nullptr;
    cp().set_cash(2.0f);
    cp().set_videoNums(1);
    EXPECT_FLOAT_EQ(cp().cash(), 2.0f);
    EXPECT_EQ(cp().videoNums(), 1);
}

// --- credits ---

TEST_F(PlayerCashPointTest, EachCreditGoesToItsOwnSourceAndToTheCash) {
    using Credit = void (PlayerCashPoint::*)(float);
    struct Case {
        const char* what;
        Credit credit;
        std::function<float()> total;
    };
    // Each row pairs a credit method with a reader of the total it should raise. The readers go
    // through cp() when called, so they see the value after the credit.
    const Case cases[] = {
        {"normal", &PlayerCashPoint::AddCashByNormalMode, [] { return cp().cashOfNormalMode.gotTotal; }},
        {"endless chapter", &PlayerCashPoint::AddCashByEndlessMode,
         [] { return cp().cashOfEndlessMode.gotTotal; }},
        {"endless record", &PlayerCashPoint::AddCashByEndlessModeResult,
         [] { return cp().cashOfEndlessModeResult.gotTotal; }},
        {"new tank", &PlayerCashPoint::AddCashByUnlockTank, [] { return cp().cashOfUnlockTank.gotTotal; }},
        {"task", &PlayerCashPoint::AddCashByTask, [] { return cp().cashOfTask; }},
    };
    // Carries over from row to row, since the cash is shared by the sources: it grows by 0.75 five
    // times, up to 3.75. The amounts 0.25 and 0.5 are exact in binary, so no rounding blurs the
    // sums.
    float expectedCash = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::EventRecorder events({GameEvents::PLAYER_CASH_POINT_UPDATED});
        reports = 0;
        (cp().*c.credit)(0.25f);
        (cp().*c.credit)(0.5f);
        expectedCash += 0.75f;
        EXPECT_FLOAT_EQ(c.total(), 0.75f);
        EXPECT_FLOAT_EQ(cp().cash(), expectedCash);
        // One report and one event for each credit: raising the source's total must not announce a
        // second time.
        EXPECT_EQ(reports, 2);
        EXPECT_EQ(events.take().size(), 2u);
    }
    // Every source ends with its own 0.75: none took another's credit.
    EXPECT_FLOAT_EQ(cp().cashOfNormalMode.gotTotal + cp().cashOfEndlessMode.gotTotal +
                        cp().cashOfEndlessModeResult.gotTotal + cp().cashOfUnlockTank.gotTotal +
                        cp().cashOfTask,
                    3.75f);
    // Saved at once.
    EXPECT_EQ(GameData::GetInt("cashpoint_cash"), 375);
    EXPECT_EQ(GameData::GetInt("cashpoint_cashOfTask"), 75);
}

// --- daily endless limit ---

TEST_F(PlayerCashPointTest, WithoutANetworkDateThereIsNoEndlessPacket) {
    // With no network date the answer is no, and no day is recorded either.
    setNetworkDay(std::nullopt);
    EXPECT_FALSE(cp().haveEndlessChanceToday());
    EXPECT_EQ(cp().endlessLastDay, "");
}

TEST_F(PlayerCashPointTest, TheDailyEndlessLimitFollowsTheNetworkDate) {
    // The device clock is on another day: only the network date counts.
    engine().clock().setFixed(at(2030, 1, 1, 12));
    setNetworkDay(at(2024, 5, 10, 9));
    // The chance is asked for before each use, as the game's code must do: the fiftieth packet is
    // still granted, and the count stands at 50 after the loop.
    for (int i = 0; i < PlayerCashPoint::ENDLESS_CHANGCE_ONEDAY; ++i) {
        ASSERT_TRUE(cp().haveEndlessChanceToday()) << "packet " << i + 1;
        cp().useEndlessChanceToday();
    }
    EXPECT_FALSE(cp().haveEndlessChanceToday()); // the 51st of the day
    EXPECT_EQ(cp().endlessCountToday(), 50);

    // A later time of the same network day changes nothing.
    setNetworkDay(at(2024, 5, 10, 23));
    EXPECT_FALSE(cp().haveEndlessChanceToday());
    // Stored and read back as it is.
    EXPECT_FALSE(reread().haveEndlessChanceToday());

    // The next network day starts again and saves the reset.
    setNetworkDay(at(2024, 5, 11, 0));
    EXPECT_TRUE(cp().haveEndlessChanceToday());
    EXPECT_EQ(cp().endlessCountToday(), 0);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(GameData::GetInt("cashpoint_endlessCountToday", -1), 0);
    EXPECT_EQ(GameData::GetString("cashpoint_endlessLastDay"), engine::Clock::formatLocal(at(2024, 5, 11)));
}

// --- unlock packets ---

TEST_F(PlayerCashPointTest, OnlyTankTwoAndTanksFromSevenGiveUnlockPackets) {
    // The rows lie on both sides of each boundary, 1, 2, 3 and 6, 7, 8, and 20 checks an id well
    // above them.
    const std::vector<std::pair<int, bool>> cases = {{0, false}, {1, false}, {2, true},  {3, false},
                                                     {4, false}, {5, false}, {6, false}, {7, true},
                                                     {8, true},  {20, true}};
    for (auto [id, expected] : cases)
        EXPECT_EQ(PlayerCashPoint::CanGetTankHongbao(id), expected) << "tank " << id;
}

TEST_F(PlayerCashPointTest, ACollectedTankIsRememberedOnceAndStored) {
    EXPECT_FALSE(cp().isGotForUnlockTank(7));
    cp().setGotForUnlockTank(7);
    cp().setGotForUnlockTank(7);
    cp().setGotForUnlockTank(12);
    EXPECT_TRUE(cp().isGotForUnlockTank(7));
    EXPECT_FALSE(cp().isGotForUnlockTank(1));
    const std::string stored = GameData::GetString("cashpoint_gotTankIds");
    // Equal positions from both ends mean that the digit occurs no more than once. They would also
    // be equal if it were absent, so the reread below proves that tank 7 was stored.
    EXPECT_EQ(stored.find("7"), stored.rfind("7")) << stored; // once only
    PlayerCashPoint& again = reread();
    EXPECT_TRUE(again.isGotForUnlockTank(7));
    EXPECT_TRUE(again.isGotForUnlockTank(12));
    EXPECT_FALSE(again.isGotForUnlockTank(2));
}

// --- newcomer packet ---

TEST_F(PlayerCashPointTest, TheNewcomerPacketComesOnceWithTheLayerOnAndNoCash) {
    // callbackAtOnce is what the caller has heard when CheckForInit returns: false for no packet,
    // true for a credit with no window to wait for, and empty while a window still holds the
    // callback.
    struct Case {
        const char* what;
        bool enabled;
        float startCash;
        bool window;
        bool shown;
        float cashAfter;
        std::optional<bool> callbackAtOnce; // empty: the window calls it later
    };
    const Case cases[] = {
        {"layer off", false, 0.0f, true, false, 0.0f, false},
        {"cash already", true, 0.5f, true, false, 0.5f, false},
        {"new player", true, 0.0f, true, true, 1.08f, std::nullopt},
        {"new player, no window layer", true, 0.0f, false, false, 1.08f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old instance goes first, then the key is written, because the model takes its cash
        // from the key when it is next built.
        PlayerCashPoint::Destroy();
        GameData::SetInt("cashpoint_cash", PlayerCashPoint::CashFen(c.startCash));
        PlayerCashPoint::isEnabled = c.enabled;
        PlayerCashPoint::InitCallback shownWith;
        bool shown = false;
        // The hook is static and would otherwise keep the previous row's lambda, which refers to
        // variables that no longer exist.
        PlayerCashPoint::showInitWin = nullptr;
        if (c.window) {
            PlayerCashPoint::showInitWin = [&](PlayerCashPoint::InitCallback cb) {
                shown = true;
                shownWith = std::move(cb);
            };
        }
        std::optional<bool> called;
        PlayerCashPoint::CheckForInit([&](bool result) { called = result; });
        EXPECT_EQ(shown, c.shown);
        // In the new player row the 1.08 is already credited and stored here, before the window
        // has called back. A player who quits with the window open keeps the money.
        EXPECT_FLOAT_EQ(cp().cash(), c.cashAfter);
        EXPECT_EQ(GameData::GetInt("cashpoint_cash"), PlayerCashPoint::CashFen(c.cashAfter));
        EXPECT_EQ(called, c.callbackAtOnce);
        if (c.shown) {
            ASSERT_TRUE(shownWith);
            shownWith(true); // the window closes
            EXPECT_EQ(called, std::optional<bool>(true));
        }
    }
    // Once credited, a second check gives nothing.
    std::optional<bool> second;
    // The balance is no longer 0 after the last row, and that alone makes the check answer false.
    PlayerCashPoint::CheckForInit([&](bool result) { second = result; });
    EXPECT_EQ(second, std::optional<bool>(false));
    EXPECT_FLOAT_EQ(cp().cash(), 1.08f);
}

// --- withdrawal ---

TEST_F(PlayerCashPointTest, AWithdrawalOfTheWholeBalanceEmptiesEverything) {
    // The credits add up to 10 + 9.6 + 5 + 5 = 29.6, exactly the cash cap, and 40000 points add
    // 0.4, so the total is the full 30.
    cp().set_maxBalance(3000); // caps 29.6 and 30
    cp().AddCashByNormalMode(10.0f);
    cp().AddCashByEndlessMode(9.6f);
    cp().AddCashByEndlessModeResult(5.0f);
    cp().AddCashByUnlockTank(5.0f);
    cp().set_amount(40000);
    ASSERT_FLOAT_EQ(cp().cashTotal(), 30.0f);
    testsupport::EventRecorder events({GameEvents::PLAYER_CASH_POINT_UPDATED});
    // Recorder and counter start after the set-up credits, so they cover the withdrawal alone.
    // DoTixian must neither report nor announce, unlike the ordinary setters.
    reports = 0;

    cp().DoTixian(30.0f);

    EXPECT_EQ(cp().amount(), 0);
    EXPECT_NEAR(cp().cash(), 0.0f, 1e-5f);
    EXPECT_NEAR(cp().cashOfNormalMode.gotTotal, 0.0f, 1e-5f);
    EXPECT_NEAR(cp().cashOfEndlessMode.gotTotal, 0.0f, 1e-5f);
    EXPECT_NEAR(cp().cashOfEndlessModeResult.gotTotal, 0.0f, 1e-5f);
    EXPECT_NEAR(cp().cashOfUnlockTank.gotTotal, 0.0f, 1e-5f);
    EXPECT_EQ(cp().maxBalance(), 0);
    // What is stored: no fen lost to rounding below zero.
    EXPECT_EQ(GameData::GetInt("cashpoint_cash", -1), 0);
    // These reads default to -1 so that a missing key fails. A balance a fen below zero would be
    // stored as -1 and fail as well, which the tolerance of the float checks above could let
    // through.
    EXPECT_EQ(GameData::GetInt("cashpoint_amount", -1), 0);
    EXPECT_EQ(GameData::GetInt("cashpoint_maxBalance", -1), 0);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(events.take().empty());
}

TEST_F(PlayerCashPointTest, AWithdrawalRescalesTheSourcesByTheirShares) {
    struct Case {
        const char* what;
        float normal, endlessEach, endlessResult, unlockTank, task;
        int points;
        float val;
        // Expected after.
        float cash, normalAfter, endlessEachAfter, endlessResultAfter, unlockTankAfter;
    };
    // In the first row 20 - 10 leaves 10 yuan. The shares 9/20, 6/20 and 3/20 give 4.5, 3 and 1.5,
    // and the new-tank total gets the remaining 1. Because it takes the remainder, the four totals
    // always add up to the cash left.
    const Case cases[] = {
        {"even shares", 9.0f, 6.0f, 3.0f, 2.0f, 0.0f, 0, 10.0f, 10.0f, 4.5f, 3.0f, 1.5f, 1.0f},
        // Thirds are floored to the fen; the new-tank total takes the fen left over.
        {"floored thirds", 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0, 2.0f, 1.0f, 0.33f, 0.33f, 0.33f, 0.01f},
        // The points' money is spent first: 1 - 0.2 comes off the cash.
        {"points first", 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20000, 1.0f, 4.2f, 4.2f, 0.0f, 0.0f, 0.0f},
        // Cash from tasks only: the sources sum to 0, so there are no shares; the new-tank
        // total carries the rest, and nothing becomes NaN.
        {"zero total", 0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 0, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both steps are needed: a live instance would keep the last row's totals, and a new one
        // would read them back from the keys.
        GameData::DeleteAll();
        PlayerCashPoint::Destroy();
        // The limit raises the cash cap to 49.6, so no credit in the table is cut.
        cp().set_maxBalance(5000);
        cp().AddCashByNormalMode(c.normal);
        cp().AddCashByEndlessMode(c.endlessEach);
        cp().AddCashByEndlessModeResult(c.endlessResult);
        cp().AddCashByUnlockTank(c.unlockTank);
        cp().AddCashByTask(c.task);
        cp().set_amount(c.points);

        cp().DoTixian(c.val);

        EXPECT_NEAR(cp().cash(), c.cash, 1e-4f);
        EXPECT_NEAR(cp().cashOfNormalMode.gotTotal, c.normalAfter, 1e-4f);
        EXPECT_NEAR(cp().cashOfEndlessMode.gotTotal, c.endlessEachAfter, 1e-4f);
        EXPECT_NEAR(cp().cashOfEndlessModeResult.gotTotal, c.endlessResultAfter, 1e-4f);
        EXPECT_NEAR(cp().cashOfUnlockTank.gotTotal, c.unlockTankAfter, 1e-4f);
        EXPECT_FALSE(std::isnan(cp().cashOfUnlockTank.gotTotal));
        // Task cash has no part in the rescaling, so after a withdrawal its total can be larger
        // than the cash itself, here 5 against 3.
        EXPECT_FLOAT_EQ(cp().cashOfTask, c.task); // task cash keeps its total
        EXPECT_EQ(cp().amount(), 0);
        EXPECT_EQ(cp().maxBalance(), 0);
        EXPECT_EQ(GameData::GetInt("cashpoint_maxBalance", -1), 0);
    }
}

// --- persistence ---

TEST_F(PlayerCashPointTest, CashIsStoredInWholeFenTruncated) {
    // Storing drops the part below a fen, so 12.345 is kept as 1234, although the display format
    // rounds the same value to 12.35.
    const std::vector<std::pair<float, int>> cases = {{12.345f, 1234}, {0.29f, 29}, {1.08f, 108}, {0.0f, 0}};
    for (auto [yuan, fen] : cases) {
        SCOPED_TRACE(yuan);
        EXPECT_EQ(PlayerCashPoint::CashFen(yuan), fen);
        cp().set_cash(yuan);
        EXPECT_EQ(GameData::GetInt("cashpoint_cash"), fen);
        // Compared with the stored fen and not with the original yuan, since 12.345 comes back as
        // 12.34.
        EXPECT_FLOAT_EQ(reread().cash(), PlayerCashPoint::CashYuan(fen));
    }
    EXPECT_EQ(PlayerCashPoint::CashFen(-0.001f), -1); // floor, toward minus infinity
    // A float of a whole-fen amount often lies just below the true value (4.2 is 4.1999998 in
    // single precision, so floor(4.2f x 100) is 419); it must not lose a fen on the way to the
    // save file.
    const float difference = 5.0f - (1.0f - 0.2f);
    // Confirms that this float really is a troublesome one, a plain floor giving 419; otherwise
    // the next check would prove nothing.
    ASSERT_EQ(static_cast<int>(std::floor(difference * 100.0f)), 419);
    EXPECT_EQ(PlayerCashPoint::CashFen(difference), 420);
    EXPECT_EQ(PlayerCashPoint::CashFen(0.1f + 0.2f), 30);
    EXPECT_EQ(PlayerCashPoint::CashFen(28.04f), 2804);
    EXPECT_FLOAT_EQ(PlayerCashPoint::CashOfAmount(40000), 0.4f);
}

TEST_F(PlayerCashPointTest, EverythingComesBackAfterARestart) {
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    // The network day must be set before the endless chances are used below, as none are granted
    // without it.
    setNetworkDay(at(2024, 5, 10, 9));
    {
        // The reference lives in its own block because the restart replaces the instance it points
        // to.
        PlayerCashPoint& p = cp();
        p.set_maxBalance(5000);
        p.AddCashByNormalMode(1.11f);
        p.AddCashByEndlessMode(2.22f);
        p.AddCashByEndlessModeResult(3.33f);
        p.AddCashByUnlockTank(4.44f);
        p.AddCashByTask(0.555f);
        p.set_amount(12345);
        p.set_videoNums(7);
        ASSERT_TRUE(p.haveEndlessChanceToday());
        p.useEndlessChanceToday();
        p.useEndlessChanceToday();
        p.setGotForUnlockTank(2);
        p.setGotForUnlockTank(9);
    }
    save.restart(kKwib);
    PlayerCashPoint& p = cp();
    EXPECT_EQ(p.maxBalance(), 5000);
    // The exact sum is 11.655, and storing whole fen cuts it to 11.65.
    EXPECT_FLOAT_EQ(p.cash(), 11.65f); // 1.11 + 2.22 + 3.33 + 4.44 + 0.555, in whole fen
    EXPECT_FLOAT_EQ(p.cashOfNormalMode.gotTotal, 1.11f);
    EXPECT_FLOAT_EQ(p.cashOfEndlessMode.gotTotal, 2.22f);
    EXPECT_FLOAT_EQ(p.cashOfEndlessModeResult.gotTotal, 3.33f);
    EXPECT_FLOAT_EQ(p.cashOfUnlockTank.gotTotal, 4.44f);
    // The 0.555 credited was stored as 55 fen, so the half fen is gone after the restart.
    EXPECT_FLOAT_EQ(p.cashOfTask, 0.55f);
    EXPECT_EQ(p.amount(), 12345);
    EXPECT_EQ(p.videoNums(), 7);
    EXPECT_EQ(p.endlessCountToday(), 2);
    // The network time was 9 o'clock, yet the stored day equals midnight: the hour is dropped, so
    // later times of one day compare equal.
    EXPECT_EQ(p.endlessLastDay, engine::Clock::formatLocal(at(2024, 5, 10)));
    EXPECT_TRUE(p.isGotForUnlockTank(2));
    EXPECT_TRUE(p.isGotForUnlockTank(9));
    EXPECT_FALSE(p.isGotForUnlockTank(7));
    // The layer switch is not stored: every start begins with it off.
    EXPECT_FALSE(PlayerCashPoint::isEnabled);
}

TEST_F(PlayerCashPointTest, AFreshSaveReadsAsZero) {
    PlayerCashPoint& p = cp();
    EXPECT_EQ(p.maxBalance(), 0);
    EXPECT_FLOAT_EQ(p.cash(), 0.0f);
    EXPECT_EQ(p.amount(), 0);
    EXPECT_EQ(p.videoNums(), 0);
    EXPECT_EQ(p.endlessLastDay, "");
    // The typeIds are fixed when the model is built and do not come from the save, so an empty one
    // has them too.
    EXPECT_EQ(p.cashOfNormalMode.typeId, 1);
    EXPECT_EQ(p.cashOfEndlessMode.typeId, 2);
    EXPECT_EQ(p.cashOfEndlessModeResult.typeId, 3);
    EXPECT_EQ(p.cashOfUnlockTank.typeId, 4);
    // A missing id list must read as no tanks, not as a list holding tank 0.
    EXPECT_FALSE(p.isGotForUnlockTank(0));
}

} // namespace
} // namespace Tankorb
