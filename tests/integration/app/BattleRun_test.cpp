// One battle from the command line (`tankorb --headless --battle CHAPTER ...`), through the real
// binary and the real content: the report of an autoplayed chapter, the same report from the
// same seed, the stand check, the battle's choices and what the save keeps, and the clear
// refusal of choices the configuration does not know.
#include "engine/prefs/Preferences.h"
#include "support/ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BattleRunTest : public ::testing::Test {
public:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tankorb-battle-run-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A headless run with its own save folder (`save` names it, so runs can share one).
    testsupport::ProgramResult run(std::vector<std::string> args, const std::string& save = "data") {
        args.insert(args.begin(), {"--headless", "--data-dir", (dir / save).string()});
        return testsupport::runProgram(testsupport::gameBinaryPath(), args, std::chrono::seconds(120));
    }
    // A run whose report goes to standard output; fails the test when it does not end cleanly.
    nlohmann::json report(std::vector<std::string> args, const std::string& save = "data") {
        args.insert(args.end(), {"--report", "-"});
        auto r = run(args, save);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.timedOut);
        if (r.status != 0)
            return nlohmann::json::object();
        return nlohmann::json::parse(r.out);
    }
    // The chapter row of the configuration.
    static nlohmann::json chapterRow(int id) {
        std::ifstream in(fs::path(TANKORB_SOURCE_ASSETS) / "tankorb/kwib.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const nlohmann::json kwib = nlohmann::json::parse(text.str());
        for (const auto& row : kwib["chapters"])
            if (row.value("id", -1) == id)
                return row;
        return nullptr;
    }
    fs::path dir;
};

TEST_F(BattleRunTest, AnAutoplayedChapterEndsWithAVerdictAndReportsTheBattle) {
    auto rep = report({"--battle", "1", "--autoplay", "--seed", "7", "--mode", "tz"});
    ASSERT_FALSE(rep.empty());
    for (const char* member : {"chapter", "verdict", "shots", "relives", "goalsLeft", "gameSeconds",
                               "wallSeconds", "frames", "physicsSteps", "seed", "tank", "ammo", "mode",
                               "skills", "fireCount", "ammoTotal", "level", "finishChapter", "diamonds"})
        EXPECT_TRUE(rep.contains(member)) << member << " missing from " << rep.dump();
    const nlohmann::json row = chapterRow(1);
    ASSERT_FALSE(row.is_null());
    EXPECT_EQ(rep["chapter"], 1);
    EXPECT_TRUE(rep["verdict"] == "victory" || rep["verdict"] == "defeat") << rep.dump();
    EXPECT_EQ(rep["fireCount"], row["fire_count"]);
    EXPECT_EQ(rep["ammoTotal"], row["fire_count"]); // challenge mode: no bonus, no multiplier
    EXPECT_GE(rep["shots"].get<int>(), 1);
    EXPECT_LE(rep["shots"].get<int>(), rep["ammoTotal"].get<int>());
    EXPECT_EQ(rep["relives"], 0);
    EXPECT_EQ(rep["skills"], 0);
    EXPECT_EQ(rep["seed"], 7);
    EXPECT_EQ(rep["mode"], "tz");
    EXPECT_EQ(rep["tank"], 1);
    EXPECT_EQ(rep["ammo"], 1);
    EXPECT_EQ(rep["goalsLeft"] == 0, rep["verdict"] == "victory") << rep.dump();
    // The run stops a few frames after the verdict, long before the time limit, on the virtual
    // clock: 60 frames and 50 physics steps per game second.
    const double game = rep["gameSeconds"].get<double>();
    EXPECT_GT(game, 1.0);
    EXPECT_LT(game, 120.0);
    EXPECT_NEAR(rep["frames"].get<double>(), game * 60.0, 2.0);
    EXPECT_NEAR(rep["physicsSteps"].get<double>(), game * 50.0, 2.0);
}


// The chapters where a first-time player meets the tutorial (the first shot on chapter 1, the
// trial shell on chapter 13) play out as they stand in a one-chapter run from a fresh save: no
// step covers them, so the player shoots and the chapter ends with a verdict.
TEST_F(BattleRunTest, TheTutorialsChaptersPlayWithoutItsStepsFromAFreshSave) {
    for (const char* chapter : {"1", "13"}) {
        SCOPED_TRACE(chapter);
        auto rep = report({"--battle", chapter, "--autoplay", "--seed", "1"}, std::string("fresh") + chapter);
        EXPECT_GT(rep["shots"].get<int>(), 0) << rep.dump();
        EXPECT_TRUE(rep["verdict"] == "victory" || rep["verdict"] == "defeat") << rep.dump();
        EXPECT_LT(rep["gameSeconds"].get<double>(), 120.0) << rep.dump();
    }
}

// Every member but the wall time, the placement hash of every object included, comes out the
// same from the same seed: once stopped at the verdict, once after a fixed game time.
TEST_F(BattleRunTest, TheSameSeedGivesTheSameReport) {
    const std::vector<std::vector<std::string>> runs = {
        {"--battle", "1", "--autoplay", "--seed", "11"},
        {"--battle", "2", "--autoplay", "--seed", "5", "--ammo", "2", "--quit-after", "4"},
    };
    for (const auto& args : runs) {
        auto first = report(args, "first");
        auto second = report(args, "second");
        ASSERT_FALSE(first.empty());
        ASSERT_TRUE(first.contains("stateHash"));
        EXPECT_GT(first["physicsSteps"].get<long long>(), 0);
        first.erase("wallSeconds");
        second.erase("wallSeconds");
        EXPECT_EQ(first, second) << first.dump(1) << "\n" << second.dump(1);
        fs::remove_all(dir / "first");
        fs::remove_all(dir / "second");
    }
}

TEST_F(BattleRunTest, TheStandCheckWatchesTheChapterWithoutShooting) {
    auto rep = report({"--battle", "1", "--check-stand", "3", "--seed", "1"});
    ASSERT_FALSE(rep.empty());
    ASSERT_TRUE(rep.contains("stands")) << rep.dump();
    ASSERT_TRUE(rep["moved"].is_array());
    EXPECT_EQ(rep["stands"], rep["moved"].empty());
    EXPECT_TRUE(rep["stands"]) << "chapter 1 does not stand: " << rep["moved"].dump();
    // Where the goals show at rest on the 540 x 960 screen: framed as every chapter must be.
    ASSERT_TRUE(rep.contains("rackBounds")) << rep.dump();
    const nlohmann::json& b = rep["rackBounds"];
    for (const char* side : {"left", "top", "right", "bottom"})
        ASSERT_TRUE(b.contains(side) && b[side].is_number()) << b.dump();
    EXPECT_GE(b["left"].get<double>(), 0.1);
    EXPECT_LE(b["right"].get<double>(), 0.9);
    EXPECT_GE(b["right"].get<double>() - b["left"].get<double>(), 0.2);
    EXPECT_GE(b["top"].get<double>(), 0.25);
    EXPECT_LT(b["top"].get<double>(), b["bottom"].get<double>());
    EXPECT_LT(b["bottom"].get<double>(), 1.0);
    EXPECT_EQ(rep["shots"], 0);
    EXPECT_GE(rep["gameSeconds"].get<double>(), 3.0);
    EXPECT_LT(rep["gameSeconds"].get<double>(), 4.0);
}

struct ChoiceCase {
    const char* name;
    std::vector<std::string> args;
    int tank, ammo, fireCount, ammoTotal;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class BattleRunChoiceTest : public BattleRunTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The battle uses the tank, shell kind and shell count asked for; the player's own shell kind
// is what the save holds afterwards.
TEST_P(BattleRunChoiceTest, TheBattleUsesTheChoicesAndTheSaveKeepsThePlayersOwn) {
    const ChoiceCase& c = GetParam();
    std::vector<std::string> args = {"--battle", "3", "--quit-after", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto rep = report(args);
    ASSERT_FALSE(rep.empty());
    EXPECT_EQ(rep["tank"], c.tank);
    EXPECT_EQ(rep["ammo"], c.ammo);
    EXPECT_EQ(rep["fireCount"], c.fireCount);
    EXPECT_EQ(rep["ammoTotal"], c.ammoTotal);
    EXPECT_EQ(rep["verdict"], "none");
    engine::Preferences saved;
    ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
    EXPECT_EQ(saved.getInt("TANKORB_paodan_usingPaoDanId", 1), 1);
    EXPECT_EQ(saved.getInt("TANKORB_lab_usingId", 1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BattleRunChoiceTest,
    ::testing::Values(
        // A new player's normal level: five shells more than the chapter's.
        ChoiceCase{"NormalModeNewPlayer", {"--shells", "2"}, 1, 1, 2, 7},
        ChoiceCase{"ChallengeWithTankAndShell",
                   {"--mode", "tz", "--tank", "5", "--ammo", "3", "--shells", "3"},
                   5,
                   3,
                   3,
                   3},
        ChoiceCase{"RobotRun", {"--mode", "tz", "--robot", "--shells", "4"}, 1, 1, 4, 4}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(BattleRunTest, TheRobotIsTheFirstShotAndWinsTheChapter) {
    auto rep = report({"--battle", "4", "--robot", "--autoplay", "--seed", "3", "--mode", "tz"});
    ASSERT_FALSE(rep.empty());
    EXPECT_EQ(rep["robot"], true);
    EXPECT_EQ(rep["skills"], 1);
    EXPECT_EQ(rep["shots"], 1);
    EXPECT_EQ(rep["verdict"], "victory") << rep.dump();
    engine::Preferences saved;
    ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
    // The full gauge was the run's: the new player's save holds no gauge afterwards.
    EXPECT_FALSE(saved.hasKey("skillEnergy")) << saved.getInt("skillEnergy", -1);
}

// A player with choices of their own and one-battle grants: a run that chooses its own tank,
// shell kind and robot in the normal mode (where the battle takes the grants) leaves the save as
// it found it, the skill gauge included.
TEST_F(BattleRunTest, TheSaveIsAsBeforeTheRun) {
    ASSERT_FALSE(report({"--battle", "3", "--quit-after", "0.5"}).empty()); // makes the save
    const std::vector<std::pair<std::string, int>> before = {
        {"usingTankId", 2},
        {"usingTankId_AD", 4},
        {"TANKORB_paodan_usingPaoDanId", 2},
        {"TANKORB_paodan_usingPaoDanId_AD", 3},
        {"TANKORB_lab_usingId", 1},
        {"TANKORB_lab_usingId_AD", 2},
        {"TANKORB_lvCheng_usingId_AD", 2},
        {"skillEnergy", 40},
    };
    {
        engine::Preferences save;
        ASSERT_TRUE(save.open(dir / "data/prefs.sqlite").ok);
        for (const auto& [key, value] : before)
            save.setInt(key, value);
        ASSERT_TRUE(save.flush());
    }
    auto rep = report({"--battle", "3", "--mode", "normal", "--tank", "5", "--ammo", "4", "--robot",
                       "--fortress", "1", "--quit-after", "2"});
    ASSERT_FALSE(rep.empty());
    EXPECT_EQ(rep["tank"], 5);
    EXPECT_EQ(rep["ammo"], 4);
    EXPECT_EQ(rep["robot"], true);
    engine::Preferences saved;
    ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
    for (const auto& [key, value] : before)
        EXPECT_EQ(saved.getInt(key, -100), value) << key;
}

struct BadChoiceCase {
    const char* name;
    std::vector<std::string> args;
    int status; // -1: any failure (the command-line parser's own statuses)
    const char* message;
};

void PrintTo(const BadChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class BattleRunBadChoiceTest : public BattleRunTest, public ::testing::WithParamInterface<BadChoiceCase> {};

TEST_P(BattleRunBadChoiceTest, StopsBeforeTheBattleWithAClearMessage) {
    const BadChoiceCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--autoplay", "--report", "-"});
    auto r = run(args);
    if (c.status < 0) {
        EXPECT_NE(r.status, 0) << r.err;
    } else {
        EXPECT_EQ(r.status, c.status) << r.err;
    }
    EXPECT_FALSE(r.timedOut);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, ""); // no report
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BattleRunBadChoiceTest,
    ::testing::Values(
        BadChoiceCase{"UnknownChapter", {"--battle", "99999"}, 2, "unknown chapter id 99999"},
        BadChoiceCase{"ChapterZero", {"--battle", "0"}, 2, "unknown chapter id 0"},
        BadChoiceCase{"UnknownTank", {"--battle", "1", "--tank", "999"}, 2, "unknown tank 999"},
        BadChoiceCase{"UnknownShellKind", {"--battle", "1", "--ammo", "42"}, 2, "unknown shell kind 42"},
        BadChoiceCase{"UnknownFortress", {"--battle", "1", "--fortress", "77"}, 2, "unknown fortress 77"},
        BadChoiceCase{"UnknownMode", {"--battle", "1", "--mode", "hard"}, -1, "--mode"},
        BadChoiceCase{"ChoiceWithoutABattle", {"--tank", "3"}, -1, "--tank requires --battle"}),
    [](const ::testing::TestParamInfo<BadChoiceCase>& info) { return std::string(info.param.name); });

} // namespace
