// The dates of a run of the real binary: a headless run starts on a fixed day whatever the wall
// clock says, or on the day --start-date names; its clock runs with game time, and
// --days-per-hour turns the day every 1/N hour of game time; a windowed run keeps the wall clock,
// moved to the day given. Bad dates and rates are refused before anything starts.
#include "support/ProgramRun.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RunDatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tankorb-rundates-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    testsupport::ProgramResult run(std::vector<std::string> args) {
        std::vector<std::string> all = {"--headless", "--data-dir", dir_.string(), "--report", "-"};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::runProgram(testsupport::gameBinaryPath(), all, std::chrono::seconds(120));
    }
    static json reportOf(const testsupport::ProgramResult& r) {
        try {
            return json::parse(r.out);
        } catch (const json::exception&) {
            ADD_FAILURE() << "no report: " << r.out << r.err;
            return json::object();
        }
    }
    fs::path dir_;
};

TEST_F(RunDatesTest, TheDayOfAHeadlessRunComesFromItsStartAndItsGameTime) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* clock; // the local time at the end
    };
    const Case cases[] = {
        {"the fixed day, and its clock runs with game time", {"--quit-after", "5"}, "2026-03-02 09:00:05"},
        {"a day given", {"--start-date", "2027-12-31", "--quit-after", "75"}, "2027-12-31 09:01:15"},
        // 24 days an hour: a day every 150 s; 320 s turn it twice, across the year's end.
        {"days turned",
         {"--start-date", "2027-12-31", "--days-per-hour", "24", "--quit-after", "320"},
         "2028-01-02 09:05:20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        testsupport::ProgramResult r = run(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const json report = reportOf(r);
        EXPECT_EQ(report.value("clock", ""), c.clock);
        EXPECT_EQ(report.value("today", ""), std::string(c.clock).substr(0, 10));
    }
}

TEST_F(RunDatesTest, BadDatesAndRatesAreRefusedBeforeTheRun) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--start-date", "2026-02-30"}, "--start-date: must be a date YYYY-MM-DD, not \"2026-02-30\""},
        {{"--start-date", "26-3-2"}, "must be a date YYYY-MM-DD"},
        {{"--start-date", "2026-03-02 10:00:00"}, "must be a date YYYY-MM-DD"},
        {{"--days-per-hour", "0"}, "--days-per-hour: must be a number above 0, not \"0\""},
        {{"--days-per-hour", "x"}, "must be a number above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        testsupport::ProgramResult r = run(c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

} // namespace

namespace {

// A windowed run (under the virtual X server of the render tests) keeps the wall clock, moved to
// the day --start-date names at the time of day it is now.
class RunDatesRenderTest : public RunDatesTest {};

TEST_F(RunDatesRenderTest, AWindowedRunKeepsTheWallClockOnTheDayGiven) {
    std::vector<std::string> args = {"--data-dir", dir_.string(), "--report", "-", "--quit-after", "1",
                                     "--start-date", "2031-07-15"};
    testsupport::ProgramResult r = testsupport::runProgram(testsupport::gameBinaryPath(), args, std::chrono::seconds(60));
    ASSERT_EQ(r.status, 0) << r.err;
    const json report = reportOf(r);
    const std::string clock = report.value("clock", "");
    ASSERT_EQ(clock.size(), 19u) << clock;
    EXPECT_EQ(clock.substr(0, 10), "2031-07-15");
    // The time of day is the wall clock's, to the minute or two the run takes (minutes of the day
    // compared round the clock face, so a run at midnight passes too).
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int wallMinutes = local.tm_hour * 60 + local.tm_min;
    const int runMinutes = std::stoi(clock.substr(11, 2)) * 60 + std::stoi(clock.substr(14, 2));
    const int apart = std::abs(wallMinutes - runMinutes);
    EXPECT_LE(std::min(apart, 24 * 60 - apart), 2) << clock;
}

} // namespace
