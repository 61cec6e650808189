// The whole program with the desktop SDK's red-packet switch: with "redPacketSwitch" "1" in the
// --sdk file, the home edition's release build asks the local cash server (on loopback, serving
// the time too) for the network time, switches the cash layer on, pays the newcomer packet and
// reports the balance, as a device with the switch on does; with the switch off or absent the
// layer stays off and the server hears nothing.
#include "engine/prefs/Preferences.h"
#include "support/CashServerProcess.h"
#include "support/ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CashLayerProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tankorb-cashlayer-" + std::to_string(rd()));
        fs::create_directories(dir);
        ASSERT_TRUE(server.start()) << server.error();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const nlohmann::json& value) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << value.dump(1);
        return p;
    }

    fs::path dir;
    testsupport::CashServerProcess server;
};

TEST_F(CashLayerProgramTest, TheSdkFilesSwitchTurnsTheCashLayerOnAsADeviceWould) {
    struct Case {
        const char* name;
        nlohmann::json redPacketSwitch; // null: absent
        bool on;
    };
    const Case cases[] = {
        {"switch on", "1", true},
        {"switch off", "0", false},
        {"no switch", nullptr, false},
    };
    const fs::path settings = write(
        "settings.json", {{"timeServers", {server.baseUrl() + "/getTime"}},
                          {"cashServer", {{"production", server.baseUrl()}, {"test", server.baseUrl()}}},
                          {"helpPageHost", server.baseUrl()}});
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json sdk = {{"channel", "desktop"},
                              {"projectId", "p1"},
                              {"appId", "a1"},
                              {"imei", "i1"},
                              {"lsn", "user" + std::to_string(++run)},
                              {"adsReadyAll", true},
                              {"videoWatched", true}};
        if (!c.redPacketSwitch.is_null())
            sdk["redPacketSwitch"] = c.redPacketSwitch;
        const fs::path data = dir / ("data" + std::to_string(run));
        const testsupport::ProgramResult r = testsupport::runProgram(
            testsupport::gameBinaryPath(),
            {"--headless", "--verbose", "--data-dir", data.string(), "--settings", settings.string(), "--sdk",
             write("sdk" + std::to_string(run) + ".json", sdk).string(), "--quit-after", "6"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("GetRedPacketSwitch return ") + (c.on ? "1" : "")),
                  std::string::npos)
            << r.err;

        engine::Preferences saved;
        ASSERT_TRUE(saved.open(data / "prefs.sqlite").ok);
        EXPECT_EQ(saved.getInt("TANKORB_cashpoint_cash", 0), c.on ? 108 : 0) << "the newcomer packet";
        EXPECT_EQ(saved.getInt("TANKORB_isNewPlayerForHongbao", -1), c.on ? 0 : 1)
            << "the withdrawal configuration was answered";
        const nlohmann::json player = server.player("user" + std::to_string(run), "a1", "p1");
        if (c.on) {
            ASSERT_TRUE(player.is_object()) << server.log();
            EXPECT_EQ(player["redBalance"], 108) << "the balance was reported";
        } else {
            EXPECT_FALSE(player.is_object()) << "the server heard nothing";
        }
    }
}

} // namespace
