// The game program as a player or CI starts it: headless start-up, the save file it leaves, the
// network time from a loopback server, and the clear failures of bad input.
#include "engine/runtime/Engine.h"
#include "engine/prefs/Preferences.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class TankorbProgramTest : public ::testing::Test {
public:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tankorb-program-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    testsupport::ProgramResult run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", (dir / "data").string()});
        return testsupport::runProgram(testsupport::gameBinaryPath(), args);
    }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A copy of the source tree's assets that a test may break.
    fs::path copyAssets() {
        fs::path copy = dir / "assets";
        fs::copy(TANKORB_SOURCE_ASSETS, copy, fs::copy_options::recursive);
        return copy;
    }
    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
};

TEST_F(TankorbProgramTest, FreshStartRunsHeadlessLogsStartUpInOrderAndSavesThePlayer) {
    auto r = run({"--quit-after", "5", "--report", (dir / "report.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> steps = {"GetChannel = ",
                                      "isTestEnabled = True",
                                      "isAdEnabled = False",
                                      "isOverSeaVersion = False",
                                      "=== chapter config cout 6",
                                      "PlayerData init...",
                                      "PlayerData init level 1",
                                      "MainUI shown"};
    size_t at = 0;
    for (const auto& step : steps) {
        size_t found = r.err.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << r.err;
        at = found;
    }
    auto report = nlohmann::json::parse(readFile(dir / "report.json"));
    EXPECT_EQ(report["frames"], 300);
    EXPECT_NEAR(report["gameSeconds"].get<double>(), 5.0, 0.05);

    engine::Preferences saved;
    ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
    EXPECT_EQ(saved.getInt("isNewPlayer", 1), 0);
    EXPECT_EQ(saved.getInt("level", 0), 1);
    EXPECT_EQ(saved.getString("diamond", "x"), "0");
    EXPECT_EQ(saved.getInt("TANKORB_isNewPlayerForHongbao", 0), 1);
}

TEST_F(TankorbProgramTest, ARestartReadsWhatTheSaveFileHolds) {
    ASSERT_EQ(run({"--quit-after", "2"}).status, 0);
    {
        engine::Preferences saved;
        ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
        saved.setInt("level", 3);
        saved.setString("diamond", "1234");
        ASSERT_TRUE(saved.flush());
    }
    auto r = run({"--quit-after", "2", "--report", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("PlayerData init level 3"), std::string::npos) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["diamonds"], "1234");
    EXPECT_EQ(report["level"], 3);
}

TEST_F(TankorbProgramTest, TheFirstTimeServerThatAnswersSetsTheNetworkTime) {
    tests::LoopbackHttpServer server;
    server.on("GET", "/getTime", [](const tests::LoopbackRequest&) {
        tests::LoopbackReply reply;
        reply.headers = {{"Date", "Tue, 22 Dec 2026 10:00:00 GMT"}};
        return reply;
    });
    ASSERT_TRUE(server.start()) << server.error();
    nlohmann::json settings = {{"timeServers", {"http://127.0.0.1:9/getTime", server.url("/getTime")}}};
    fs::path file = write("settings.json", settings.dump());
    auto r = run({"--quit-after", "3", "--settings", file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("getting datetime from url : " + server.url("/getTime")), std::string::npos);
    EXPECT_NE(r.err.find("get datetime failed from url : http://127.0.0.1:9/getTime"), std::string::npos);
    EXPECT_NE(r.err.find("get datetime "), std::string::npos);
    EXPECT_NE(r.err.find(" from url : " + server.url("/getTime")), std::string::npos) << r.err;
    EXPECT_EQ(server.requestCount(), 1u); // detected on the first pass: no second one
}

struct BadInputCase {
    const char* name;
    // Prepares the bad input and returns the extra command-line arguments.
    std::function<std::vector<std::string>(TankorbProgramTest&)> prepare;
    const char* expectedInMessage;
};

void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

class TankorbBadInputTest : public TankorbProgramTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(TankorbBadInputTest, StopsWithAMessageNamingTheFileAndANonZeroStatus) {
    const BadInputCase& c = GetParam();
    auto args = c.prepare(*this);
    args.insert(args.end(), {"--quit-after", "2"});
    auto r = run(args);
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_FALSE(r.timedOut);
    EXPECT_NE(r.err.find(c.expectedInMessage), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TankorbBadInputTest,
    ::testing::Values(
        BadInputCase{"MalformedConfiguration",
                     [](TankorbProgramTest& t) {
                         fs::path assets = t.copyAssets();
                         std::ofstream(assets / "tankorb/kwib.json")
                             << "{\n  \"signs\": [\n    {\"day\": 1,,}\n";
                         return std::vector<std::string>{"--assets", assets.string()};
                     },
                     "kwib.json:3:"},
        BadInputCase{"MissingStrings",
                     [](TankorbProgramTest& t) {
                         fs::path assets = t.copyAssets();
                         fs::remove(assets / "TankorbStrings.xml");
                         return std::vector<std::string>{"--assets", assets.string()};
                     },
                     "TankorbStrings"},
        BadInputCase{"MalformedFirstScene",
                     [](TankorbProgramTest& t) {
                         fs::path assets = t.copyAssets();
                         std::ofstream(assets / "scenes/Tankorb_Main.json") << "{\"objects\": [ {\"name\": }";
                         return std::vector<std::string>{"--assets", assets.string()};
                     },
                     "Tankorb_Main.json:1:"},
        BadInputCase{"MalformedSettings",
                     [](TankorbProgramTest& t) {
                         return std::vector<std::string>{"--settings",
                                                         t.write("s.json", "{\"timeServers\": 5}").string()};
                     },
                     "s.json"},
        BadInputCase{
            "MalformedSdkFile",
            [](TankorbProgramTest& t) {
                return std::vector<std::string>{"--sdk", t.write("sdk.json", "{\n\"channel\": }").string()};
            },
            "sdk.json:2:"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

TEST_F(TankorbProgramTest, ASaveFileThatCannotBeOpenedIsReportedAndLeftAsItIs) {
    std::string garbage(4096, 'x');
    fs::path file = write("data/prefs.sqlite", garbage);
    auto r = run({"--quit-after", "2"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("prefs.sqlite"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(file), garbage);
}

} // namespace
