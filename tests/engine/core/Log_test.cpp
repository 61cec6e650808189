// The log's switches: off, forced on, and held until the build is known.
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The sink captures this fixture and appends to `written`, so it must be taken out again before
// the fixture is destroyed; TearDown does that.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log's switches are process-wide state, so each case first goes back to the defaults,
        // whatever an earlier test left set.
        engine::StaticState::resetAll();
        engine::setLogSink([this](std::string_view line) { written.emplace_back(line); });
    }
    void TearDown() override {
        engine::StaticState::resetAll();
        engine::setLogSink({});
    }
    std::vector<std::string> written;
};

// One step of a case: a switch, or a line logged ("log:" + text).
struct LogCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
// without it the report would show the struct as raw bytes.
void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.name;
}

class LogSwitchTest : public LogTest, public ::testing::WithParamInterface<LogCase> {};

// Steps run strictly in order. An unknown word ends the case with a failure, so a misspelt switch
// cannot pass unnoticed.
TEST_P(LogSwitchTest, WritesExactlyTheLinesTheSwitchesLetThrough) {
    for (const std::string& step : GetParam().steps) {
        // A search for the last match starting no later than 0 can only match at 0, so this is a
        // prefix test: "log:a" logs "a".
        if (step.rfind("log:", 0) == 0)
            engine::log(step.substr(4));
        else if (step == "on")
            engine::setLogEnabled(true);
        else if (step == "off")
            engine::setLogEnabled(false);
        else if (step == "force")
            engine::setLogForced(true);
        else if (step == "unforce")
            engine::setLogForced(false);
        else if (step == "hold")
            engine::holdLog();
        else
            FAIL() << "unknown step " << step;
    }
    // Comparing the whole list checks the order of the lines and that none is written twice.
    EXPECT_EQ(written, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LogSwitchTest,
    ::testing::Values(
        LogCase{"OnByDefault", {"log:a", "log:b"}, {"a", "b"}},
        LogCase{"OffDropsLines", {"log:a", "off", "log:b", "on", "log:c"}, {"a", "c"}},
        LogCase{"ForcedWinsOverOff", {"off", "force", "log:a", "unforce", "log:b"}, {"a"}},
        LogCase{"ForcedBeforeOffStillWrites", {"force", "off", "log:a"}, {"a"}},
        LogCase{"HeldLinesWrittenWhenTurnedOnInOrder",
                {"hold", "log:a", "log:b", "on", "log:c"},
                {"a", "b", "c"}},
        LogCase{"HeldLinesDroppedWhenTurnedOff", {"hold", "log:a", "off", "log:b", "on", "log:c"}, {"c"}},
        LogCase{"ForcingEndsAHoldAndWritesItsLines", {"hold", "log:a", "force", "log:b"}, {"a", "b"}},
        LogCase{"NoHoldWhileForced", {"force", "hold", "log:a", "unforce", "off", "log:b"}, {"a"}},
        LogCase{"AHoldAfterOffStillDecidesLater", {"off", "hold", "log:a", "on"}, {"a"}}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// With kMaxHeldLogLines + 5 lines numbered from 0, the oldest five (0 to 4) fall out, so the first
// line written is "5" and the last is the limit plus 4.
TEST_F(LogTest, AHoldKeepsOnlyTheNewestLinesUpToItsLimit) {
    engine::holdLog();
    for (size_t i = 0; i < engine::kMaxHeldLogLines + 5; ++i)
        engine::log(std::to_string(i));
    EXPECT_TRUE(written.empty());
    engine::setLogEnabled(true);
    ASSERT_EQ(written.size(), engine::kMaxHeldLogLines);
    EXPECT_EQ(written.front(), "5");
    EXPECT_EQ(written.back(), std::to_string(engine::kMaxHeldLogLines + 4));
}

TEST_F(LogTest, AResetRestoresTheDefaultsForTheNextTest) {
    engine::setLogEnabled(false);
    engine::setLogForced(true);
    engine::holdLog();
    engine::StaticState::resetAll();
    EXPECT_TRUE(engine::logEnabled());
    EXPECT_FALSE(engine::logForced());
    EXPECT_FALSE(engine::logHeld());
}

// Each thread logs one repeated letter, so a line mixed from two threads would differ from a run
// of its own first letter. The sink appends to a plain vector without a lock, so the test also
// relies on the log calling it for one line at a time.
TEST_F(LogTest, LinesFromManyThreadsAreEachWrittenWhole) {
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                engine::log(std::string(20, static_cast<char>('a' + t)));
        });
    // All threads must have ended before `written` is read, since nothing else orders those reads
    // after the appends.
    for (auto& thread : threads)
        thread.join();
    ASSERT_EQ(written.size(), static_cast<size_t>(kThreads * kLines));
    for (const std::string& line : written)
        EXPECT_EQ(line, std::string(20, line[0]));
}

} // namespace
