// The built-in player meets the cash layer in the whole program: against the local cash server
// on loopback (serving the time too), with the desktop SDK's red-packet switch on, every video
// ready and watched and a messaging-app login that succeeds with a user record, a fresh player
// played from the menu meets the newcomer packet, level packets and the cash-task list, and
// withdraws the 0.50-yuan tier: the server keeps that withdrawal, the report lists it, and the
// player saw the picker start on the goal tier and the paid-out tier answer "已不可再提现". The
// user record's access token, a credential, reaches no line of the whole log and no byte of any
// file in the data folder. With the switch off the report's cash part is empty.
#include "engine/prefs/Preferences.h"
#include "game/cash/PlayerCashPoint.h"
#include "support/CashServerProcess.h"
#include "support/ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kCashPlayToken = "tok-cashplay-Qz93x7Lm";
// A seed and a length of run in which the first endless run (the tutorial leads there after the
// first level) ends early enough for the player to come back to the main screen and open the
// task list. The endless run's length follows every seeded draw of the battles (effects
// included), so a change to the battles may need a longer run here.
constexpr const char* kCashPlaySeed = "4";
constexpr const char* kCashPlayGameSeconds = "2400";

class CashPlayProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tankorb-cashplay-" + std::to_string(rd()));
        fs::create_directories(dir);
        ASSERT_TRUE(server.start()) << server.error();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const nlohmann::json& value) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << value.dump(1);
        return p;
    }

    fs::path settingsFile() {
        return write("settings.json",
                     {{"timeServers", {server.baseUrl() + "/getTime"}},
                      {"cashServer", {{"production", server.baseUrl()}, {"test", server.baseUrl()}}},
                      {"helpPageHost", server.baseUrl()}});
    }

    nlohmann::json sdk(bool cashLayerOn) {
        nlohmann::json s = {{"channel", "desktop"},
                            {"projectId", "p1"},
                            {"appId", "a1"},
                            {"imei", "i1"},
                            {"lsn", "player1"},
                            {"adsReadyAll", true},
                            {"videoWatched", true},
                            {"login", true},
                            {"userInfo", nlohmann::json{{"openid", "o1"}, {"accesstoken", kCashPlayToken}}.dump()},
                            {"userInfoResult", true}};
        if (cashLayerOn)
            s["redPacketSwitch"] = "1";
        return s;
    }

    testsupport::ProgramResult play(const fs::path& data, bool cashLayerOn, const char* seconds) {
        testsupport::ProgramOptions options;
        options.timeout = std::chrono::seconds(240);
        return testsupport::runProgram(testsupport::gameBinaryPath(),
                                       {"--headless", "--autoplay", "--verbose", "--lang", "cn", "--seed", kCashPlaySeed,
                                        "--data-dir", data.string(), "--settings", settingsFile().string(), "--sdk",
                                        write("sdk.json", sdk(cashLayerOn)).string(), "--quit-after", seconds,
                                        "--report", "-"},
                                       options);
    }

    fs::path dir;
    testsupport::CashServerProcess server;
};

std::string cashPlayFileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int cashPlayCount(const nlohmann::json& counts, const char* window) {
    return counts.contains(window) ? counts[window].get<int>() : 0;
}

TEST_F(CashPlayProgramTest, AFreshPlayerMeetsThePacketsAndTheTaskListAndWithdrawsTheHalfYuanTier) {
    const fs::path data = dir / "data";
    const testsupport::ProgramResult r = play(data, true, kCashPlayGameSeconds);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.status, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    const nlohmann::json report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;

    const nlohmann::json& counts = report["windowCounts"];
    struct Met {
        const char* window;
        const char* what;
    };
    const Met met[] = {
        {"HongbaoInitWin", "the newcomer packet"},
        {"HongbaoStageNormalWin", "a level's packet"},
        {"HongbaoCashOpenedWin", "an opened packet"},
        {"HongbaoTaskWin", "the cash-task list"},
        {"HongbaoTaskCashWin", "a claimed task's packet"},
        {"HongbaoTixian2Win", "the withdrawal window"},
    };
    for (const Met& m : met)
        EXPECT_GE(cashPlayCount(counts, m.window), 1) << m.what << "\n" << counts.dump();

    // The withdrawal: in the report, in the player's eyes and on the server.
    ASSERT_TRUE(report["withdrawals"].is_array());
    ASSERT_GE(report["withdrawals"].size(), 1u) << report["withdrawals"].dump();
    EXPECT_EQ(report["withdrawals"][0], (nlohmann::json{{"type", 2}, {"amount", 0.5}}));
    const nlohmann::json& seen = report["cashPlay"];
    ASSERT_GE(seen["pickerStarts"].size(), 1u) << seen.dump();
    EXPECT_EQ(seen["pickerStarts"][0], (nlohmann::json{{"type", 1}, {"amount", 0.3}})) << "the goal tier first";
    EXPECT_EQ(seen["pickerStartsWrong"], 0);
    EXPECT_EQ(seen["payoutsSeen"][0], (nlohmann::json{{"type", 2}, {"amount", 0.5}}));
    EXPECT_GE(seen["noMoreTipsSeen"].get<int>(), 1) << "a second tap on the paid-out tier";
    EXPECT_NE(r.err.find("CashWindowsPlayer: the paid-out tier answers 已不可再提现"), std::string::npos);
    EXPECT_EQ(seen["withdrawalsFailed"], 0);
    EXPECT_GE(seen["tasksClaimed"].get<int>(), 1);

    const nlohmann::json player = server.player("player1", "a1", "p1");
    ASSERT_TRUE(player.is_object()) << server.log();
    ASSERT_TRUE(player["withdrawals"].is_array());
    bool halfYuan = false;
    for (const nlohmann::json& w : player["withdrawals"])
        halfYuan = halfYuan || (w["amount"] == 50 && w["type"] == 2 && w["openid"] == "o1");
    EXPECT_TRUE(halfYuan) << player["withdrawals"].dump();
    EXPECT_EQ(player["withdrawals"].size(), report["withdrawals"].size()) << "every payout is in the report";

    // The balance at exit is the saved one: cash and points, to the fen.
    engine::Preferences saved;
    ASSERT_TRUE(saved.open(data / "prefs.sqlite").ok);
    const double savedTotal = saved.getInt("TANKORB_cashpoint_cash", 0) / 100.0 +
                              saved.getInt("TANKORB_cashpoint_amount", 0) / Tankorb::PlayerCashPoint::RATE_CASH;
    EXPECT_GT(report["cashTotal"].get<double>(), 0.0);
    EXPECT_NEAR(report["cashTotal"].get<double>(), savedTotal, 0.0101);

    // The access token: in no log line, in no byte of the data folder (the database, its
    // journal and anything else there).
    EXPECT_EQ(r.err.find(kCashPlayToken), std::string::npos) << "the log";
    EXPECT_EQ(r.out.find(kCashPlayToken), std::string::npos) << "standard output";
    EXPECT_NE(r.err.find("wxLogin"), std::string::npos) << "the login did happen";
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(data)) {
        if (!e.is_regular_file())
            continue;
        ++files;
        EXPECT_EQ(cashPlayFileBytes(e.path()).find(kCashPlayToken), std::string::npos) << e.path();
    }
    EXPECT_GE(files, 1);
}

TEST_F(CashPlayProgramTest, WithTheCashLayerOffTheReportsCashPartIsEmpty) {
    const testsupport::ProgramResult r = play(dir / "data", false, "60");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;
    EXPECT_EQ(report["cashTotal"], 0.0);
    EXPECT_EQ(report["withdrawals"], nlohmann::json::array());
    EXPECT_FALSE(server.player("player1", "a1", "p1").is_object()) << "the server heard nothing";
}

} // namespace
