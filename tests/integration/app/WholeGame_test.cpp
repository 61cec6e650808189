// The whole game played by the built-in player through the real binary: `tankorb --headless
// --autoplay --seed S` with no battle or run starts on the main screen and plays as a first-time
// player, only by touches: the tutorial's steps, levels from the start button, the windows on the way back (level-up,
// new shells, sign-in), the tanks window for a shell it can unlock, the laboratory, the challenge
// and now and then an endless run. A second run on the same save goes on from there without a
// second sign-in on the same day; the same seed, start date and save play the same game; with
// --days-per-hour the player signs in on every new day it sees, through the sign-in button.
#include "support/ProgramRun.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kWholeGameSeed = "11";

fs::path wholeGamePath(const std::string& name) {
    return fs::temp_directory_path() / ("tankorb-wholegame-" + std::to_string(::getpid()) + "-" + name);
}

// A fresh, empty folder.
fs::path wholeGameDir(const std::string& name) {
    fs::path dir = wholeGamePath(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A played run on `dir`: its report (an empty object, and a failure, when there is none).
json playWholeGame(const fs::path& dir, const std::string& seconds, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--seed",   kWholeGameSeed, "--data-dir",
                                     dir.string(), "--quit-after", seconds, "--report",     "-"};
    args.insert(args.end(), more.begin(), more.end());
    testsupport::ProgramResult r =
        testsupport::runProgram(testsupport::gameBinaryPath(), args, std::chrono::seconds(240));
    EXPECT_EQ(r.status, 0) << r.err;
    try {
        return json::parse(r.out);
    } catch (const json::exception&) {
        ADD_FAILURE() << "no report: " << r.out << "\n" << r.err;
        return json::object();
    }
}

int countOf(const json& report, const std::string& tap) {
    if (!report.contains("taps"))
        return 0;
    const auto& taps = report["taps"];
    return static_cast<int>(std::count(taps.begin(), taps.end(), tap));
}

int windowsOf(const json& report, const std::string& window) {
    return report.contains("windowCounts") ? report["windowCounts"].value(window, 0) : 0;
}

// One first run of half an hour from a fresh save, then two runs on copies of its save with the
// same seed. One test: the program runs are the cost, and each part reads the same runs (ctest
// runs every test case in a process of its own).
TEST(WholeGameTest, FromAFreshSaveThePlayerPlaysTheMenusAndTheNextRunGoesOnTheSameWay) {
    const fs::path firstDir = wholeGameDir("first");
    const json first = playWholeGame(firstDir, "1800");
    const fs::path a = wholeGameDir("again-a"), b = wholeGameDir("again-b");
    for (const fs::path& copy : {a, b})
        fs::copy(firstDir, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    auto runA = std::async(std::launch::async, [a] { return playWholeGame(a, "600"); });
    auto runB = std::async(std::launch::async, [b] { return playWholeGame(b, "600"); });
    const json again = runA.get();
    json twin = runB.get();
    for (const fs::path& dir : {firstDir, a, b})
        fs::remove_all(dir);

    {
        SCOPED_TRACE("a fresh save: levels, the first sign-in and a level-up");
        const json& r = first;
        EXPECT_GE(r.value("finishChapter", 0), 5);
        // The first sign-in, claimed in the window that opened by itself.
        EXPECT_EQ(r.value("signedDays", 0), 1);
        EXPECT_EQ(windowsOf(r, "SignWin"), 1);
        EXPECT_EQ(countOf(r, "SignWin/btnGet") + countOf(r, "SignWin/btnPlay"), 1);
        EXPECT_GE(windowsOf(r, "LevelUpWin"), 1);
        EXPECT_GE(r.value("level", 0), 2);
        // Every level started from the main screen's button, the first through the tutorial's
        // marked area over it; the report says what the player has.
        EXPECT_EQ(countOf(r, "MainUI/btnStart") + 1, r["runs"].value("normal", 0));
        EXPECT_GE(r["runs"].value("normal", 0), r.value("finishChapter", 0));
        EXPECT_GE(r.value("tanksUnlocked", 0), 2);
        EXPECT_GE(r.value("exp", -1), 0);
        for (const char* member : {"labsActivated", "errands", "windows"})
            EXPECT_TRUE(r.contains(member)) << member;
    }
    {
        SCOPED_TRACE("the tutorial, followed by taps in its marked areas and on its card");
        const json& r = first;
        // The start button (step 1), the first shot (6), the skill with its gauge full (7).
        EXPECT_GE(countOf(r, "Guide/op"), 3);
        const auto& taps = r["taps"];
        ASSERT_FALSE(taps.empty());
        EXPECT_EQ(taps[0], "Guide/op") << "the first tap of a fresh player is the tutorial's";
    }
    {
        SCOPED_TRACE("the errands of the menus, by touches");
        const json& r = first;
        // A shell kind unlocked in the tanks window, the laboratory visited from level 5, the
        // runs of the other modes started by their buttons.
        EXPECT_GE(countOf(r, "TanksWin/btnUnlock"), 1);
        EXPECT_GE(r["errands"].value("shell", 0), 1);
        if (r.value("level", 0) >= 5) {
            // From level 5 the laboratory (the tutorial's step leads there first, later the lab
            // errand) and its task book, left by its back button or by an activation.
            EXPECT_GE(windowsOf(r, "LaboratoryWin"), 1);
            EXPECT_GE(countOf(r, "LabTaskUI/btnBack") + countOf(r, "LabTaskUI/btnActivate"), 1);
        }
        EXPECT_GE(r["runs"].value("endless", 0), 1);
        EXPECT_EQ(r["runs"].value("endless", 0), countOf(r, "MainUI/btnEndless"));
        EXPECT_EQ(r["runs"].value("tz", 0), countOf(r, "TiaoZhanWin/btnStart"));
    }
    {
        SCOPED_TRACE("the next run goes on from the save, without a second sign-in on the same day");
        EXPECT_GT(again.value("finishChapter", 0), first.value("finishChapter", 0));
        EXPECT_GE(again.value("level", 0), first.value("level", 0));
        EXPECT_EQ(again.value("today", ""), first.value("today", ""));
        EXPECT_EQ(again.value("signedDays", 0), 1);
        EXPECT_EQ(windowsOf(again, "SignWin"), 0);
        EXPECT_EQ(countOf(again, "MainUI/btnsLeftTop/btnSign"), 0);
    }
    {
        SCOPED_TRACE("the same seed, start date and save play the same game");
        json one = again;
        ASSERT_TRUE(one.contains("wallSeconds") && twin.contains("wallSeconds"));
        one.erase("wallSeconds");
        twin.erase("wallSeconds");
        EXPECT_EQ(one, twin) << "first: " << one.dump() << "\nsecond: " << twin.dump();
    }
}

TEST(WholeGameDaysTest, EveryNewDayIsSignedInThroughTheSignInButton) {
    const fs::path dir = wholeGameDir("days");
    // A day every 120 s of game time: the main screen sees several of them between the battles.
    const json r = playWholeGame(dir, "900", {"--days-per-hour", "30"});
    EXPECT_EQ(r.value("today", ""), "2026-03-09");
    const int days = r.value("signedDays", 0);
    EXPECT_GE(days, 3);
    // The first day's window opened by itself; every later day's through the button, once.
    EXPECT_EQ(windowsOf(r, "SignWin"), days);
    EXPECT_EQ(countOf(r, "MainUI/btnsLeftTop/btnSign"), days - 1);
    EXPECT_EQ(r["errands"].value("signIn", 0), days - 1);
    EXPECT_EQ(countOf(r, "SignWin/btnGet") + countOf(r, "SignWin/btnPlay"), days);
    fs::remove_all(dir);
}

} // namespace
