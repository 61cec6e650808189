// PlayerSignIn: once a day, the seven-day ladder over any spread of days, the day changing while
// the game runs (midnight, the clock set back), reading stored values, the stored keys, and a
// restart through a save file.
#include "game/player/PlayerSignIn.h"

#include "engine/prefs/Preferences.h"
#include "engine/util/Clock.h"
#include "game/events/GameEvents.h"
#include "support/EngineFixture.h"
#include "support/EventRecorder.h"
#include "support/SaveFileRestart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using namespace std::chrono_literals;

// Handed to `restart` in the last test only. That test signs in up to a count of 3 although
// `signs` lists two days, so the counts expected here do not depend on the length of this list.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10}],
  "signs": [{"day": 1, "reward": 10}, {"day": 2, "reward": 20}],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

// Builds local time as the midnight of the day plus hours and minutes, so `at(2024, 5, 10, 23,
// 59)` is the last minute of 10 May. No time zone enters into it, and the day text expected from
// the code is the date written in the call.
engine::Clock::LocalTime at(int y, unsigned m, unsigned d, int hour = 10, int minute = 0) {
    return engine::Clock::LocalTime{date::local_days{date::year{y} / m / d}} + std::chrono::hours{hour} +
           std::chrono::minutes{minute};
}

class PlayerSignInTest : public testsupport::EngineFixture {
protected:
    // The base set-up goes first because it provides the engine whose clock is fixed here. With a
    // fixed clock the expected day texts hold on whatever day the tests are run.
    void SetUp() override {
        EngineFixture::SetUp();
        engine().clock().setFixed(at(2024, 5, 10));
    }

    engine::Preferences& prefs() { return engine().prefs(); }
    // Jumps straight to a day, forwards or backwards, without touching the `PlayerSignIn` object.
    // To that object it looks like the day changing during a run.
    void setDay(int y, unsigned m, unsigned d, int hour = 10) {
        engine().clock().setFixed(at(y, m, d, hour));
    }
};

TEST_F(PlayerSignInTest, AFreshPlayerHasNotSignedIn) {
    PlayerSignIn& s = PlayerSignIn::inst();
    EXPECT_FALSE(s.signedToday());
    EXPECT_EQ(s.signedDayCount(), 0);
    // Checked after both getters have run, so a getter that stored a default or a day text would
    // show up as a pending change.
    EXPECT_EQ(prefs().pendingChanges(), 0u) << "reading writes nothing";
    EXPECT_EQ(PlayerSignIn::TodayText(), "2024-05-10");
}

TEST_F(PlayerSignInTest, OneSignInADayAndTheSecondChangesNothing) {
    PlayerSignIn& s = PlayerSignIn::inst();
    s.DoSignIn();
    EXPECT_TRUE(s.signedToday());
    EXPECT_EQ(s.signedDayCount(), 1);
    EXPECT_EQ(prefs().getInt("signedDayCount"), 1);
    EXPECT_EQ(prefs().getString("signedLastDay"), "2024-05-10");
    // The two reads above find the values under the plain names. This one makes sure the count is
    // not stored under a prefixed name as well.
    EXPECT_FALSE(prefs().hasKey("TANKORB_signedDayCount")) << "bare keys";

    // Nearly fourteen hours after the first sign-in but still the same calendar day, which is what
    // counts, not the time passed.
    engine().clock().setFixed(at(2024, 5, 10, 23, 59));
    s.DoSignIn();
    EXPECT_EQ(s.signedDayCount(), 1);
    EXPECT_EQ(prefs().getInt("signedDayCount"), 1);
}

TEST_F(PlayerSignInTest, EachSignInThatCountsIsAnnouncedOnce) {
    // The recorder has to exist before the first sign-in to hear it. `take()` also empties it: the
    // second `take()` expects a single name again, so the first announcement must be gone by then.
    testsupport::EventRecorder events({GameEvents::PLAYER_SIGNED_IN});
    PlayerSignIn& s = PlayerSignIn::inst();
    s.DoSignIn();
    s.DoSignIn(); // the same day: nothing to announce
    EXPECT_EQ(events.take(), std::vector<std::string>{"PLAYER_SIGNED_IN"});
    // A new day makes the third call count, so it is announced although the second was not.
    engine().clock().setFixed(at(2024, 5, 11, 8, 0));
    s.DoSignIn();
    EXPECT_EQ(events.take(), std::vector<std::string>{"PLAYER_SIGNED_IN"});
}

TEST_F(PlayerSignInTest, SevenDaysInAnySpreadFillTheLadderWhichStartsAgainOnTheNextDay) {
    PlayerSignIn& s = PlayerSignIn::inst();
    struct Day {
        int y;
        unsigned m;
        unsigned d;
    };
    // Gaps of days, a month's end and a year's end: missed days do not reset the ladder.
    const Day days[] = {{2024, 5, 10}, {2024, 5, 11},  {2024, 5, 14}, {2024, 5, 31},
                        {2024, 6, 1},  {2024, 12, 31}, {2025, 1, 1}};
    // The count before the sign-in of the current pass. It goes from 0 to 1 on 10 May 2024 and
    // from 6 to 7 on 1 January 2025.
    int expected = 0;
    for (const Day& day : days) {
        SCOPED_TRACE(std::to_string(day.y) + "-" + std::to_string(day.m) + "-" + std::to_string(day.d));
        setDay(day.y, day.m, day.d);
        // Asked after the clock has moved and before signing in: the sign-in of the previous pass
        // must no longer count as today's.
        EXPECT_FALSE(s.signedToday());
        EXPECT_EQ(s.signedDayCount(), expected);
        s.DoSignIn();
        // The increment comes first, so the count is compared with the new value, which the next
        // pass then expects to read before its own sign-in.
        EXPECT_EQ(s.signedDayCount(), ++expected);
    }
    EXPECT_EQ(s.signedDayCount(), 7) << "full on the seventh day itself";

    // Two days after the seventh sign-in. The getter works out 0 from the stored 7 and the older
    // day text, while the stored number stays as it is.
    setDay(2025, 1, 3);
    EXPECT_EQ(s.signedDayCount(), 0) << "the next sign-in day reads 0 before signing in";
    EXPECT_EQ(prefs().getInt("signedDayCount"), 7) << "nothing stored until the sign-in";
    // Counts on from the 0 that was read, not from the stored 7, so 1 is written and not 8.
    s.DoSignIn();
    EXPECT_EQ(s.signedDayCount(), 1);
    EXPECT_EQ(prefs().getInt("signedDayCount"), 1);
}

TEST_F(PlayerSignInTest, TheDayChangingWhileTheGameRunsAllowsANewSignIn) {
    PlayerSignIn& s = PlayerSignIn::inst();
    // One minute before midnight; the two minutes added below lead to 00:01 on 11 May, with the
    // same object still in use.
    engine().clock().setFixed(at(2024, 5, 10, 23, 59));
    s.DoSignIn();
    engine().clock().advance(2min); // past midnight, same run
    EXPECT_FALSE(s.signedToday());
    s.DoSignIn();
    // The count goes on from 1 although only two minutes lie between the sign-ins, since the day
    // text has changed.
    EXPECT_EQ(s.signedDayCount(), 2);
    EXPECT_EQ(prefs().getString("signedLastDay"), "2024-05-11");

    // The clock set back shows another day text: a new sign-in is allowed.
    setDay(2024, 5, 1);
    // The stored text is "2024-05-11" and today reads "2024-05-01". They differ, and that is
    // enough; no order of dates is looked at.
    EXPECT_FALSE(s.signedToday());
    s.DoSignIn();
    EXPECT_EQ(s.signedDayCount(), 3);
    EXPECT_EQ(prefs().getString("signedLastDay"), "2024-05-01");
    // 11 May was signed in before the clock went back, but the later sign-in has replaced its text
    // with "2024-05-01", so the day is open again.
    setDay(2024, 5, 11);
    EXPECT_FALSE(s.signedToday()) << "compared with the last sign-in, not the latest date";
}

TEST_F(PlayerSignInTest, StoredValuesAreReadAgainstToday) {
    // What is stored before the object is made and what it should then report. An empty optional
    // leaves the key out altogether, which is different from storing 0 or an empty text.
    struct Case {
        std::optional<int> count;
        std::optional<std::string> lastDay;
        bool signedToday;
        int count_read;
    };
    // The rows with 7 and 9 from the day before show that any count of at least seven reads as 0
    // on another day, while 6 is kept. A missing count with today's text still means signed in
    // today, at count 0: the two values are judged separately.
    const Case cases[] = {
        {7, "2024-05-10", true, 7},  // the seventh day, today
        {7, "2024-05-09", false, 0}, // after the seventh day: the ladder starts again
        {9, "2024-05-09", false, 0},
        {6, "2024-05-09", false, 6},          // not yet full
        {3, "2024-05-10 08:00:00", false, 3}, // another text form is another day
        {3, "garbage", false, 3},
        {3, std::nullopt, false, 3},
        {std::nullopt, "2024-05-10", true, 0},
        {std::nullopt, std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count.value_or(-1)) + " / " + c.lastDay.value_or("(none)"));
        // The object of the previous case must go before the values change, so that `inst()` below
        // makes one that starts from this case.
        PlayerSignIn::Destroy();
        // Keys left over would spoil the rows with missing values: the row without a day text
        // would otherwise find "garbage" from the row before it.
        prefs().deleteAll();
        if (c.count)
            prefs().setInt("signedDayCount", *c.count);
        if (c.lastDay)
            prefs().setString("signedLastDay", *c.lastDay);
        PlayerSignIn& s = PlayerSignIn::inst();
        EXPECT_EQ(s.signedToday(), c.signedToday);
        EXPECT_EQ(s.signedDayCount(), c.count_read);
    }
}

TEST_F(PlayerSignInTest, ANewPlayerResetStartsAtZeroAndIsWrittenAsTheDefaults) {
    PlayerSignIn& s = PlayerSignIn::inst();
    s.DoSignIn();
    s.ResetForNewPlayer();
    EXPECT_FALSE(s.signedToday());
    EXPECT_EQ(s.signedDayCount(), 0);
    // The fallbacks -1 and "x" differ from the expected values, so these checks pass only if the
    // reset has really written both keys and not just removed them.
    EXPECT_EQ(prefs().getInt("signedDayCount", -1), 0);
    EXPECT_EQ(prefs().getString("signedLastDay", "x"), "") << "not stamped with today";
    // The clock has not moved since the first sign-in. This one counts only because the reset has
    // emptied the last day.
    s.DoSignIn();
    EXPECT_EQ(s.signedDayCount(), 1) << "the new player can sign in today";
}

TEST_F(PlayerSignInTest, TheLadderComesBackAfterARestart) {
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    PlayerSignIn::inst().DoSignIn();
    setDay(2024, 5, 12);
    PlayerSignIn::inst().DoSignIn();

    // From here on the clock is set through the engine that `restart` returns, and `inst()` is
    // asked for again at each use, so no reference from before the restart is needed.
    engine::Engine& next = save.restart(kKwib);
    // Eight hours after the last sign-in, on the same day. The day text read back from the file
    // has to match today, so the sign-in below leaves the count at 2.
    next.clock().setFixed(at(2024, 5, 12, 18));
    EXPECT_TRUE(PlayerSignIn::inst().signedToday());
    EXPECT_EQ(PlayerSignIn::inst().signedDayCount(), 2);
    PlayerSignIn::inst().DoSignIn();
    EXPECT_EQ(PlayerSignIn::inst().signedDayCount(), 2);

    // The first new day after the restart continues the restored ladder, from 2 to 3.
    next.clock().setFixed(at(2024, 5, 13));
    EXPECT_FALSE(PlayerSignIn::inst().signedToday());
    PlayerSignIn::inst().DoSignIn();
    EXPECT_EQ(PlayerSignIn::inst().signedDayCount(), 3);
}

} // namespace
} // namespace Tankorb
