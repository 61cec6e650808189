// PlayerFreeEnergyBottle: three rewards a day into the laboratory's bottles, the next day, the
// clock set back, reading stored values, what a save writes, and a restart through a save file.
#include "game/player/PlayerFreeEnergyBottle.h"

#include "engine/prefs/Preferences.h"
#include "engine/util/Clock.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerLab.h"
#include "support/EngineFixture.h"
#include "support/SaveFileRestart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace Tankorb {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10}],
  "labs": [{"id": 1, "unlock_need": 0}, {"id": 2, "unlock_need": 10}],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

// Gives a local time on the hour. Hour 0 is the midnight form in which the model keeps its date,
// so it serves for comparing with theGetDate().
engine::Clock::LocalTime at(int y, unsigned m, unsigned d, int hour = 10) {
    return engine::Clock::LocalTime{date::local_days{date::year{y} / m / d}} + std::chrono::hours{hour};
}

class PlayerFreeEnergyBottleTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        // The clock is fixed before inst() is first used, because a missing stored date is taken
        // as today.
        engine().clock().setFixed(at(2024, 5, 10));
    }

    engine::Preferences& prefs() { return engine().prefs(); }
    void setDay(int y, unsigned m, unsigned d, int hour = 10) {
        engine().clock().setFixed(at(y, m, d, hour));
    }
    // The rewards are paid into PlayerLab, so the bottles are counted there and not in the model
    // under test.
    static int bottles() { return PlayerLab::inst().energyBottles(); }
};

TEST_F(PlayerFreeEnergyBottleTest, ThreeRewardsADayThenNothingUntilTheNextDay) {
    int announced = 0;
    int owner = 0;
    EventManager::GetInstance().AddEventListener(
        GameEvents::PLAYER_ENERGY_BOTTLES_UPDATED,
        EventListener::Bind(&owner, "count", [&](const std::any&) { ++announced; }));
    PlayerFreeEnergyBottle& m = PlayerFreeEnergyBottle::inst();
    EXPECT_EQ(m.GetTimesInfo(), 3);
    // Each reward pays 2 bottles and sends one event, so three of them give 6 bottles and 3
    // events. The count is saved at once, not at the end of the day.
    for (int left : {2, 1, 0}) {
        SCOPED_TRACE(left);
        EXPECT_TRUE(m.DoGet());
        EXPECT_EQ(m.GetTimesInfo(), left);
        EXPECT_EQ(prefs().getInt("freeEnergyBottle_timesLeftToday", -1), left);
    }
    EXPECT_EQ(bottles(), 6);
    EXPECT_EQ(announced, 3);

    EXPECT_FALSE(m.DoGet()) << "the fourth gives nothing";
    EXPECT_EQ(bottles(), 6);
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(prefs().getInt("freeEnergyBottle_timesLeftToday", -1), 0) << "saved in every case";

    // Only 14 hours have passed since the last reward, so what counts is the calendar day and not
    // a span of 24 hours.
    setDay(2024, 5, 11, 0);
    EXPECT_EQ(m.GetTimesInfo(), 3);
    EXPECT_EQ(m.theGetDate(), at(2024, 5, 10, 0)) << "asking does not move the date";
    // The first reward of the new day moves the date, pays 2 more bottles (6 + 2 = 8) and leaves 2
    // of the fresh three.
    EXPECT_TRUE(m.DoGet());
    EXPECT_EQ(m.theGetDate(), at(2024, 5, 11, 0));
    EXPECT_EQ(bottles(), 8);
    EXPECT_EQ(m.GetTimesInfo(), 2);
}

TEST_F(PlayerFreeEnergyBottleTest, AClockSetBackBlocksRewardsUntilTheStoredDayComesBack) {
    PlayerFreeEnergyBottle& m = PlayerFreeEnergyBottle::inst();
    ASSERT_TRUE(m.DoGet());
    // Today is now before the date of the last reward, so nothing is offered, although 2 rewards
    // were left. The refused DoGet sets the count to 0 but keeps May 10 as the date in memory,
    // which is why May 9 and May 10 offer nothing either.
    setDay(2024, 5, 8);
    EXPECT_EQ(m.GetTimesInfo(), 0);
    EXPECT_FALSE(m.DoGet());
    setDay(2024, 5, 9, 23);
    EXPECT_EQ(m.GetTimesInfo(), 0);
    EXPECT_EQ(bottles(), 2);
    setDay(2024, 5, 10, 12);
    EXPECT_EQ(m.GetTimesInfo(), 0) << "the rewards that day were lost with the clock";
    setDay(2024, 5, 11);
    EXPECT_EQ(m.GetTimesInfo(), 3);
}

TEST_F(PlayerFreeEnergyBottleTest, StoredValuesAreReadAndBadDatesAreToday) {
    struct Case {
        std::optional<int> times;
        std::optional<std::string> date;
        int offered;
    };
    // The stored count holds only when the date is today. An earlier date gives the full 3
    // whatever the count, and a later one gives 0. A missing count is read as 3.
    const Case cases[] = {
        {1, "2024-05-10 00:00:00", 1}, // today
        {1, "2024-05-10 23:59:59", 1},
        {1, "2024-05-09 00:00:00", 3}, // an earlier day
        {0, "2023-12-31 00:00:00", 3},
        {2, "2024-05-11 00:00:00", 0}, // a later day: the clock went back
        {1, "garbage", 1},             // unparseable: today
        {1, "2024-02-30 00:00:00", 1}, // a day that does not exist
        {1, std::nullopt, 1},
        {std::nullopt, "2024-05-10 00:00:00", 3},
        {std::nullopt, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.times.value_or(-1)) + " / " + c.date.value_or("(none)"));
        // Both steps are needed: Destroy makes inst() read again, and deleteAll removes keys that
        // a case with missing values must not find.
        PlayerFreeEnergyBottle::Destroy();
        prefs().deleteAll();
        if (c.times)
            prefs().setInt("freeEnergyBottle_timesLeftToday", *c.times);
        if (c.date)
            prefs().setString("freeEnergyBottle_getDate", *c.date);
        EXPECT_EQ(PlayerFreeEnergyBottle::inst().GetTimesInfo(), c.offered);
        EXPECT_EQ(prefs().hasKey("freeEnergyBottle_getDate"), c.date.has_value()) << "reading writes nothing";
    }
}

TEST_F(PlayerFreeEnergyBottleTest, ASaveWritesTheTimesLeftAndTodaysDate) {
    PlayerFreeEnergyBottle& m = PlayerFreeEnergyBottle::inst();
    ASSERT_TRUE(m.DoGet());
    // The clock stands at 10:00, but the date is written as midnight, since only the day matters.
    EXPECT_EQ(prefs().getString("freeEnergyBottle_getDate"), "2024-05-10 00:00:00");
    EXPECT_EQ(engine::Clock::parseLocal(prefs().getString("freeEnergyBottle_getDate")), at(2024, 5, 10, 0))
        << "written in a form the clock reads back";
    EXPECT_FALSE(prefs().hasKey("TANKORB_freeEnergyBottle_timesLeftToday")) << "bare keys";

    // A refused reward on a day before the stored one still saves, with today's date.
    setDay(2024, 5, 9);
    EXPECT_FALSE(m.DoGet());
    // Two rewards were left after the first one, so this 0 comes from the refusal.
    EXPECT_EQ(prefs().getInt("freeEnergyBottle_timesLeftToday", -1), 0);
    EXPECT_EQ(prefs().getString("freeEnergyBottle_getDate"), "2024-05-09 00:00:00");
}

TEST_F(PlayerFreeEnergyBottleTest, TheDaysCountComesBackAfterARestart) {
    // The save file is set up before the first reward, so that both the model and the laboratory
    // write into it.
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    ASSERT_TRUE(PlayerFreeEnergyBottle::inst().DoGet());
    ASSERT_TRUE(PlayerFreeEnergyBottle::inst().DoGet());

    engine::Engine& next = save.restart(kKwib);
    // The restart brings a new engine with its own clock, so the time is fixed again before inst()
    // reads the stored date. It is still May 10, so 3 - 2 = 1 reward is left.
    next.clock().setFixed(at(2024, 5, 10, 20));
    EXPECT_EQ(PlayerFreeEnergyBottle::inst().GetTimesInfo(), 1);
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 4) << "the bottles were saved by the laboratory";
    EXPECT_TRUE(PlayerFreeEnergyBottle::inst().DoGet());
    EXPECT_FALSE(PlayerFreeEnergyBottle::inst().DoGet());

    next.clock().setFixed(at(2024, 5, 11));
    EXPECT_EQ(PlayerFreeEnergyBottle::inst().GetTimesInfo(), 3);
}

} // namespace
} // namespace Tankorb
