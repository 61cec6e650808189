// Whole runs through the real binary and content: `tankorb --headless --run MODE --autoplay`
// plays a run through the HUD and its windows by touches and ends on the main scene. A normal
// level shows its windows in the order the level's configuration makes (an encouragement after
// every chapter, the new tanks after theirs, the last-chapter intro, the success window and the
// congratulation), pays the new tanks' diamonds and the tank's award (three times with the
// video), counts the level, and the next run continues from the saved state; a lost chapter
// offers the relive, then the failure window; endless and challenge runs end in their results.
#include "engine/prefs/Preferences.h"
#include "support/ProgramRun.h"
#include "support/TutorialState.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// The configuration tables the windows and rewards follow.
const json& kwib() {
    static const json tables = readJson(fs::path(TANKORB_SOURCE_ASSETS) / "tankorb/kwib.json");
    return tables;
}

const json* tankRow(int id) {
    for (const json& t : kwib()["tanks"])
        if (t["id"] == id)
            return &t;
    return nullptr;
}

// What a won normal level of `level` shows and pays, from the configuration: the windows in
// order, the diamonds of the tanks it unlocks and the tank in use at its end (the last one
// unlocked, or `tankBefore`).
struct LevelPlan {
    std::vector<std::string> windows;
    long long newTankDiamonds = 0;
    int tankAtEnd = 1;
    int fortressAnnounced = 0; // 0: none
};

LevelPlan planOfWonLevel(int level, int tankBefore, int finishedAfter,
                         const std::vector<int>& fortressesShown) {
    LevelPlan plan;
    plan.tankAtEnd = tankBefore;
    for (int sub = 1; sub <= 5; ++sub) {
        if (sub == 5)
            plan.windows.push_back("BattleLastChapterWin");
        plan.windows.push_back("BattleResultGuliWin");
        for (const json& t : kwib()["tanks"]) {
            if (t["unlock_stage"] == level && t["unlock_stage_sub"] == sub &&
                t["id"].get<int>() > plan.tankAtEnd) {
                plan.windows.push_back("NewTankWin");
                plan.newTankDiamonds += t["freeDiamond_newTank"].get<long long>();
                plan.tankAtEnd = t["id"].get<int>();
            }
        }
    }
    plan.windows.push_back("BattleResultSuccWin");
    // The first fortress unlocked by now and not announced before is announced over it.
    for (const json& f : kwib()["trips"]) {
        const int id = f["id"].get<int>();
        if (id == 1 || f["unlock_level"].get<int>() > finishedAfter)
            continue;
        if (std::find(fortressesShown.begin(), fortressesShown.end(), id) == fortressesShown.end()) {
            plan.windows.push_back("NewLvChengWin");
            plan.fortressAnnounced = id;
            break;
        }
    }
    plan.windows.push_back("CongratulationWin");
    return plan;
}

// The windows up to the first `last` (the main screen may open its own once it is back,
// before the program stops).
std::vector<std::string> windowsUntil(std::vector<std::string> windows, const std::string& last) {
    auto end = std::find(windows.begin(), windows.end(), last);
    if (end != windows.end())
        windows.erase(end + 1, windows.end());
    return windows;
}

// The windows of a won level: up to the congratulation that ends it.
std::vector<std::string> battleWindows(std::vector<std::string> windows) {
    return windowsUntil(std::move(windows), "CongratulationWin");
}

// The diamonds the user levels from `before` (exclusive) to `after` (inclusive) pay on reaching them.
long long levelUpDiamonds(int before, int after) {
    long long sum = 0;
    for (const json& row : kwib()["levels"]) {
        const int level = row["user_level"].get<int>();
        if (level > before && level <= after)
            sum += row["reward_diamond"].get<long long>();
    }
    return sum;
}

std::vector<std::string> without(std::vector<std::string> windows, const std::string& name) {
    windows.erase(std::remove(windows.begin(), windows.end(), name), windows.end());
    return windows;
}

bool tapped(const json& report, const std::string& tap) {
    for (const json& t : report["taps"])
        if (t == tap)
            return true;
    return false;
}

long long diamondsOf(const json& report, const char* member) {
    return std::stoll(report[member].get<std::string>());
}

class ModeRunTest : public ::testing::Test {
public:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tankorb-mode-run-" + std::to_string(rd()));
        fs::create_directories(dir);
        // Every video ready and watched to the end, shown for a moment as on a device.
        std::ofstream(dir / "videos.json")
            << R"({"adsReadyAll": true, "videoWatched": true, "videoDelay": 1})";
    }
    void TearDown() override { fs::remove_all(dir); }

    // A headless autoplayed run into the test's save folder; its report, or an empty object
    // (and a failure) when the program does not end cleanly on its own.
    json run(std::vector<std::string> args, bool videos, const std::string& save = "data") {
        args.insert(args.begin(),
                    {"--headless", "--data-dir", (dir / save).string(), "--autoplay", "--report", "-"});
        if (videos)
            args.insert(args.end(), {"--sdk", (dir / "videos.json").string()});
        auto r = testsupport::runProgram(testsupport::gameBinaryPath(), args, std::chrono::seconds(120));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.timedOut);
        if (r.status != 0)
            return json::object();
        json report = json::parse(r.out);
        EXPECT_EQ(report["runEnded"], true)
            << "the run did not come back to the main scene: " << report.dump();
        return report;
    }
    // A saved player who has finished `levels` normal levels: past the new-player levels, whose
    // chapters come with extra shells, and past the tutorial (its overlays would add their taps
    // to the runs these tests compare with the configuration).
    void savePlayerPast(int levels) {
        auto r = testsupport::runProgram(
            testsupport::gameBinaryPath(),
            {"--headless", "--data-dir", (dir / "data").string(), "--quit-after", "0.2"});
        ASSERT_EQ(r.status, 0) << r.err;
        engine::Preferences save;
        ASSERT_TRUE(save.open(dir / "data/prefs.sqlite").ok);
        save.setInt("finishChapter", levels);
        testsupport::PassTutorial(save);
        ASSERT_TRUE(save.flush());
    }
    fs::path dir;
};

// Levels up to this one give a new player five more shells a chapter.
constexpr int kNewPlayerLevels = 6;

struct NormalCase {
    const char* name;
    bool videos;
    unsigned long long seed;
};

class ModeRunNormalTest : public ModeRunTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(ModeRunNormalTest, TwoLevelsInARowShowTheirWindowsInOrderAndPayTheirRewards) {
    const NormalCase& c = GetParam();
    int tank = 1;
    std::vector<int> fortressesShown;
    long long diamonds = 0;
    int userLevel = 1;
    int videosWatched = 0;
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        json rep = run({"--run", "normal", "--seed", std::to_string(c.seed + level)}, c.videos);
        ASSERT_FALSE(rep.empty());
        ASSERT_EQ(rep["runResult"], "success") << rep.dump();
        EXPECT_EQ(rep["mode"], "normal");
        EXPECT_EQ(rep["finishChapter"], level) << "the level counts once, and the next run continues";
        EXPECT_EQ(rep["chaptersCleared"], 5);
        EXPECT_EQ(diamondsOf(rep, "diamondsBefore"), diamonds) << "the save keeps the last run's diamonds";

        const LevelPlan plan = planOfWonLevel(level, tank, level, fortressesShown);
        // A chapter lost on the way is relived by its video (once) and goes on: the offer is the
        // only window the plan does not foresee.
        const std::vector<std::string> windows =
            battleWindows(rep["windows"].get<std::vector<std::string>>());
        EXPECT_EQ(without(windows, "BattleResultFuhuoWin"), plan.windows) << rep.dump();
        // The counts add up the same list, window by window.
        std::map<std::string, int> counts;
        for (const std::string& w : rep["windows"].get<std::vector<std::string>>())
            ++counts[w];
        EXPECT_EQ(rep["windowCounts"].get<decltype(counts)>(), counts);
        EXPECT_EQ(rep["windowCounts"]["BattleResultGuliWin"], 5) << "one encouragement a cleared chapter";
        EXPECT_EQ(rep["tanksUnlocked"], plan.tankAtEnd);
        EXPECT_EQ(rep["labsActivated"], 0);
        if (!c.videos) {
            EXPECT_EQ(std::count(windows.begin(), windows.end(), "BattleResultFuhuoWin"), 0)
                << "without a video a loss ends the level: " << rep.dump();
        }

        // The new tanks' diamonds and the award of the tank in use, three times with the video.
        const bool video = tapped(rep, "BattleResultSuccWin/btnPlay");
        videosWatched += video ? 1 : 0;
        if (!c.videos) {
            EXPECT_FALSE(video) << "no video is ready without an SDK file";
        }
        const long long award = (*tankRow(plan.tankAtEnd))["award_Vectory"].get<long long>();
        // The main screen grants a passed level's experience point, which may raise the user level.
        const int levelNow = rep["level"].get<int>();
        const long long expected =
            diamonds + plan.newTankDiamonds + award * (video ? 3 : 1) + levelUpDiamonds(userLevel, levelNow);
        userLevel = levelNow;
        EXPECT_EQ(diamondsOf(rep, "diamondsAfter"), expected) << rep.dump();
        // Only touches: every shell went out through a touch of the shooting area.
        EXPECT_GE(rep["touches"].get<int>(), rep["shots"].get<int>() - rep["skills"].get<int>());
        EXPECT_GT(rep["shots"].get<int>(), 4);

        diamonds = diamondsOf(rep, "diamondsAfter");
        tank = plan.tankAtEnd;
        if (plan.fortressAnnounced != 0)
            fortressesShown.push_back(plan.fortressAnnounced);
    }
    if (c.videos) {
        EXPECT_GT(videosWatched, 0) << "the seeds chose no success video: the tripled award went untested";
    }
}

INSTANTIATE_TEST_SUITE_P(Sdk, ModeRunNormalTest,
                         ::testing::Values(NormalCase{"NoVideos", false, 10},
                                           NormalCase{"EveryVideoWatched", true, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModeRunTest, TheLevelThatUnlocksAFortressAnnouncesItOverTheSuccessWindow) {
    // Two levels done: the third one reaches the second fortress's unlock_level.
    savePlayerPast(2);
    json rep = run({"--run", "normal", "--seed", "8"}, false);
    ASSERT_FALSE(rep.empty());
    ASSERT_EQ(rep["runResult"], "success") << rep.dump();
    EXPECT_EQ(rep["finishChapter"], 3);
    const LevelPlan plan = planOfWonLevel(3, 1, 3, {});
    ASSERT_EQ(plan.fortressAnnounced, 2) << "the configuration no longer unlocks fortress 2 with level 3";
    EXPECT_EQ(without(battleWindows(rep["windows"].get<std::vector<std::string>>()), "BattleResultFuhuoWin"),
              plan.windows)
        << rep.dump();
    EXPECT_TRUE(tapped(rep, "NewLvChengWin/btnOK")) << rep.dump();
}

TEST_F(ModeRunTest, ALostChapterOffersTheReliveAndGivingUpShowsTheFailureWindow) {
    // One shell a chapter cannot clear the level; without videos the offer is given up at once.
    savePlayerPast(kNewPlayerLevels);
    json rep = run({"--run", "normal", "--seed", "3", "--shells", "1"}, false);
    ASSERT_FALSE(rep.empty());
    EXPECT_EQ(rep["runResult"], "fail") << rep.dump();
    const std::vector<std::string> windows =
        windowsUntil(rep["windows"].get<std::vector<std::string>>(), "BattleResultFailWin");
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(windows[windows.size() - 2], "BattleResultFuhuoWin");
    EXPECT_EQ(windows.back(), "BattleResultFailWin");
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "BattleResultFuhuoWin"), 1);
    EXPECT_EQ(rep["finishChapter"], kNewPlayerLevels) << "a lost level is not counted";
    EXPECT_EQ(rep["relivesTaken"], 0);
    EXPECT_FALSE(tapped(rep, "BattleResultFuhuoWin/btnPlay")) << "no video was ready";
    EXPECT_TRUE(tapped(rep, "BattleResultFailWin/btnBack")) << rep.dump();
}

TEST_F(ModeRunTest, WithVideosTheReliveIsWatchedOnceThenGivenUp) {
    savePlayerPast(kNewPlayerLevels);
    json rep = run({"--run", "normal", "--seed", "3", "--shells", "1"}, true);
    ASSERT_FALSE(rep.empty());
    EXPECT_EQ(rep["runResult"], "fail") << rep.dump();
    EXPECT_EQ(rep["relivesTaken"], 1);
    EXPECT_TRUE(tapped(rep, "BattleResultFuhuoWin/btnPlay")) << rep.dump();
    EXPECT_TRUE(tapped(rep, "BattleResultFuhuoWin/btnGo")) << rep.dump();
    // One offer relived, the next one given up before the failure window.
    const std::vector<std::string> windows =
        windowsUntil(rep["windows"].get<std::vector<std::string>>(), "BattleResultFailWin");
    ASSERT_GE(windows.size(), 3u);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "BattleResultFuhuoWin"), 2) << rep.dump();
    EXPECT_EQ(windows[windows.size() - 2], "BattleResultFuhuoWin");
    EXPECT_EQ(windows.back(), "BattleResultFailWin");
}

struct ModeCase {
    const char* name;
    const char* mode;
    const char* resultWindow;
    // The mode's saved count of runs and its best score.
    const char* countKey;
    int countAfter;
    const char* scoreKey;
};

class ModeRunModeTest : public ModeRunTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeRunModeTest, TheRunEndsInItsResultWindowAndOnTheMainScene) {
    const ModeCase& c = GetParam();
    // Few shells: the run ends after a few chapters.
    json rep = run({"--run", c.mode, "--seed", "5", "--shells", "2"}, false);
    ASSERT_FALSE(rep.empty());
    EXPECT_EQ(rep["runResult"], c.mode) << rep.dump();
    EXPECT_EQ(rep["mode"], c.mode);
    const std::vector<std::string> windows = rep["windows"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(windows.begin(), windows.end(), c.resultWindow), windows.end()) << rep.dump();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "BattleResultGuliWin"),
              rep["chaptersCleared"].get<long>());
    EXPECT_EQ(rep["finishChapter"], 0) << "only a normal level counts as finished";
    // The start was counted as the mode's button counts it, and the run's score recorded.
    engine::Preferences saved;
    ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
    EXPECT_EQ(saved.getInt(c.countKey, -1), c.countAfter) << c.countKey;
    EXPECT_EQ(saved.getInt(c.scoreKey, -1), rep["chaptersCleared"].get<int>()) << c.scoreKey;
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeRunModeTest,
                         ::testing::Values(ModeCase{"Endless", "endless", "BattleResultModeEndlessWin",
                                                    "endless_timesUsedToday", 1, "endless_chapterScore"},
                                           ModeCase{"Challenge", "tz", "BattleResultModeTiaoZhanWin",
                                                    "tiaozhan_times", 1, "tiaozhan_chapterScore"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModeRunTest, TheSameSeedPlaysTheSameRun) {
    json first = run({"--run", "endless", "--seed", "6", "--shells", "3"}, true, "first");
    json second = run({"--run", "endless", "--seed", "6", "--shells", "3"}, true, "second");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_GT(first["frames"].get<long>(), 0);
    first.erase("wallSeconds");
    second.erase("wallSeconds");
    EXPECT_EQ(first, second);
}

TEST_F(ModeRunTest, HeadlessWithoutThePlayerTheRunStillEnds) {
    auto r = testsupport::runProgram(
        testsupport::gameBinaryPath(),
        {"--headless", "--data-dir", (dir / "data").string(), "--run", "endless", "--report", "-"},
        std::chrono::seconds(120));
    ASSERT_EQ(r.status, 0) << r.err;
    json rep = json::parse(r.out);
    EXPECT_EQ(rep["runEnded"], false);
    EXPECT_EQ(rep["runResult"], "none");
    EXPECT_FALSE(rep.contains("taps"));
    // Nobody plays: the run is given a short while, not a player's hour.
    EXPECT_NEAR(rep["gameSeconds"].get<double>(), 120.0, 1.0);
    EXPECT_EQ(rep["chaptersCleared"], 0);
}

} // namespace
