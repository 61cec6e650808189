/*
 * Checks that a named mark is written to stderr once, after the first presented frame at which its
 * condition holds, and that nothing is asked or written while the environment variable is unset.
 * Each test sets or clears the variable before it builds a FrameMark, registers conditions with
 * watch, then stands in for the renderer by calling afterPresent itself with stderr captured.
 * Counters inside the conditions show how often they were polled.
 */
#include "engine/runtime/FrameMark.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace {

// Sets or clears the variable that switches the marks on, for one test.
class FrameMarkEnv {
public:
    explicit FrameMarkEnv(bool on) {
        if (on)
            setenv("TANKORB_MARK_FIRST_FRAME", "1", 1);
        else
            unsetenv("TANKORB_MARK_FIRST_FRAME");
    }
    ~FrameMarkEnv() { unsetenv("TANKORB_MARK_FIRST_FRAME"); }
};

// Counts whole lines, newline included, and accepts any digits because the times differ from run
// to run. The name goes into the pattern unescaped, so it must not contain characters special to a
// regex.
int countMarks(const std::string& said, const std::string& name) {
    const std::regex line(name + " swapped at [0-9]+ ns, cpu [0-9]+ ns\n");
    return int(std::distance(std::sregex_iterator(said.begin(), said.end(), line), std::sregex_iterator()));
}

TEST(FrameMark, WritesOnceAfterTheFirstFrameItsConditionHolds) {
    FrameMarkEnv env(true);
    engine::FrameMark marks;
    bool ready = false;
    int asked = 0;
    marks.watch("main screen complete", [&] {
        ++asked;
        return ready;
    });

    testing::internal::CaptureStderr();
    marks.afterPresent();
    marks.afterPresent();
    ready = true;
    marks.afterPresent();
    marks.afterPresent(); // still ready: no second line, and no longer asked
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(countMarks(said, "main screen complete"), 1) << said;
    // Two polls that said no and the one that said yes. The fourth frame doesn't ask again.
    EXPECT_EQ(asked, 3);
}

TEST(FrameMark, WatchingANameAgainReplacesItsCondition) {
    FrameMarkEnv env(true);
    engine::FrameMark marks;
    int firstAsked = 0;
    // This condition would hold at its first poll, so a count of 0 at the end proves that it was
    // replaced and not merely joined by the second.
    marks.watch("stand", [&] { return ++firstAsked > 0; });
    marks.watch("stand", [] { return true; });
    marks.watch("panel", [] { return false; });

    testing::internal::CaptureStderr();
    marks.afterPresent();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(countMarks(said, "stand"), 1) << said;
    EXPECT_EQ(countMarks(said, "panel"), 0) << said;
    EXPECT_EQ(firstAsked, 0);
}

TEST(FrameMark, WithoutTheVariableNothingIsAskedOrWritten) {
    FrameMarkEnv env(false);
    engine::FrameMark marks;
    int asked = 0;
    marks.watch("first frame", [&] { return ++asked > 0; });

    testing::internal::CaptureStderr();
    marks.afterPresent();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(engine::FrameMark::enabled());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(said.empty()) << said;
}

} // namespace
