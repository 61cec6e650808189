// The settings file: no built-in server, the cash server's clock as the time servers, addresses
// checked, and unknown members refused with their position.
#include "game/core/GameSettings.h"

#include "engine/core/StaticState.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace {

using Tankorb::GameSettings;
using Strings = std::vector<std::string>;

// LoadText and LoadFile leave their result in GameSettings::current(), which outlives a single
// test. Clearing it on both sides of each test keeps the outcome independent of test order, and
// the parameterised fixtures below inherit this.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::StaticState::resetAll(); }
    void TearDown() override { engine::StaticState::resetAll(); }
};

// Reads current() without any load before it, so it pins the defaults. Servers start empty, while
// both keys start with a value; a settings file that names no key keeps these.
TEST_F(GameSettingsTest, WithoutASettingsFileNoServerIsNamed) {
    const GameSettings& s = GameSettings::current();
    EXPECT_TRUE(s.timeServers.empty());
    EXPECT_EQ(s.cashServerProduction, "");
    EXPECT_EQ(s.cashServerTest, "");
    EXPECT_EQ(s.helpPageHost, "");
    EXPECT_EQ(s.cashRequestKey, "kvmt4938");
    EXPECT_EQ(s.cashResponseKey, "hpyg571");
}

// One accepted file and the settings expected after loading it. The name becomes part of the
// test's name, so it must be unique in the table and hold only letters, digits and underscores.
struct GoodCase {
    const char* name;
    const char* json;
    Strings timeServers;
    const char* production;
    const char* test;
    const char* helpPageHost;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// GoodCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.name;
}

class GameSettingsGoodTest : public GameSettingsTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(GameSettingsGoodTest, ReadsTheServersAndDerivesWhatIsNotNamed) {
    const GoodCase& c = GetParam();
    // nullopt means the text was accepted. The assertion ends the test on an error, since
    // comparing the settings afterwards would only add noise.
    ASSERT_EQ(GameSettings::LoadText(c.json, "s.json"), std::nullopt);
    const GameSettings& s = GameSettings::current();
    // Compares whole lists, so the order and the number of the time servers count too.
    EXPECT_EQ(s.timeServers, c.timeServers);
    EXPECT_EQ(s.cashServerProduction, c.production);
    EXPECT_EQ(s.cashServerTest, c.test);
    EXPECT_EQ(s.helpPageHost, c.helpPageHost);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GameSettingsGoodTest,
    ::testing::Values(
        GoodCase{"EmptyObject", "{}", {}, "", "", ""},
        GoodCase{"CashServerGivesTheFirstTwoTimeServers",
                 R"({"cashServer": {"production": "https://cash.local:8443", "test": "http://10.0.0.2:8080"}})",
                 {"https://cash.local:8443/getTime", "http://10.0.0.2:8080/getTime"},
                 "https://cash.local:8443", "http://10.0.0.2:8080", "https://cash.local:8443"},
        GoodCase{"TrailingSlashesAreDropped",
                 R"({"cashServer": {"production": "http://127.0.0.1:8080//"}})",
                 {"http://127.0.0.1:8080/getTime"}, "http://127.0.0.1:8080", "", "http://127.0.0.1:8080"},
        GoodCase{"OneAddressForBothIsAskedOnce",
                 R"({"cashServer": {"production": "http://127.0.0.1:8080", "test": "http://127.0.0.1:8080"}})",
                 {"http://127.0.0.1:8080/getTime"}, "http://127.0.0.1:8080", "http://127.0.0.1:8080",
                 "http://127.0.0.1:8080"},
        GoodCase{"KeysAloneNameNoServer", R"({"cashServer": {"requestKey": "a", "responseKey": "b"}})", {}, "",
                 "", ""},
        GoodCase{"NamedTimeServersWin",
                 R"({"timeServers": ["http://a.local/getTime", "http://portal.local/"],
                     "cashServer": {"production": "http://127.0.0.1:8080"}})",
                 {"http://a.local/getTime", "http://portal.local/"}, "http://127.0.0.1:8080", "",
                 "http://127.0.0.1:8080"},
        GoodCase{"AnEmptyListAsksNoTimeServer",
                 R"({"timeServers": [], "cashServer": {"production": "http://127.0.0.1:8080"}})", {},
                 "http://127.0.0.1:8080", "", "http://127.0.0.1:8080"},
        GoodCase{"NamedHelpHostWins",
                 R"({"cashServer": {"production": "http://127.0.0.1:8080"}, "helpPageHost": "http://help.local/"})",
                 {"http://127.0.0.1:8080/getTime"}, "http://127.0.0.1:8080", "", "http://help.local"}),
    [](const ::testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

TEST_F(GameSettingsTest, TheKeysAreRead) {
    ASSERT_EQ(GameSettings::LoadText(R"({"cashServer": {"requestKey": "rk", "responseKey": "sk"}})", "s.json"),
              std::nullopt);
    EXPECT_EQ(GameSettings::current().cashRequestKey, "rk");
    EXPECT_EQ(GameSettings::current().cashResponseKey, "sk");
}

// One refused file and the error it must give; the name follows the same rules as in GoodCase.
struct BadCase {
    const char* name;
    const char* json;
    const char* message; // the whole message
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class GameSettingsBadTest : public GameSettingsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(GameSettingsBadTest, IsRefusedWithItsPositionAndChangesNothing) {
    const BadCase& c = GetParam();
    // Loads a good file first, so that the checks at the end can tell settings left alone from
    // settings reset to their defaults.
    ASSERT_EQ(GameSettings::LoadText(R"({"cashServer": {"production": "http://127.0.0.1:1"}})", "good.json"),
              std::nullopt);
    auto error = GameSettings::LoadText(c.json, "s.json");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, c.message);
    const GameSettings& s = GameSettings::current();
    EXPECT_EQ(s.cashServerProduction, "http://127.0.0.1:1");
    // The derived list must survive as well as the address it came from.
    EXPECT_EQ(s.timeServers, Strings{"http://127.0.0.1:1/getTime"});
    // The good file names no key, so the default must still stand. This matters for MisspeltKey,
    // where a valid "requestKey" comes before the faulty member: a load that stored values while
    // reading would leave "a" here.
    EXPECT_EQ(s.cashRequestKey, "kvmt4938");
}

// Positions are line and column, counted from 1, and point at the opening quote of the member's
// name. In KeyOfTheWrongKind the quote of "requestKey" is the 17th character, hence 1:17. A bad
// list entry is reported at its list's name, so TimeServerNotText gives 1:2, and a document that
// is no object gets no position.
INSTANTIATE_TEST_SUITE_P(
    Files, GameSettingsBadTest,
    ::testing::Values(
        BadCase{"MisspeltTopMember", "{\n  \"cashserver\": {}\n}",
                "s.json:2:3: unknown member \"cashserver\" (known: timeServers, cashServer, helpPageHost)"},
        BadCase{"MisspeltKey", "{\"cashServer\": {\n \"requestKey\": \"a\",\n  \"requestKy\": \"b\"}}",
                "s.json:3:3: unknown member \"cashServer.requestKy\" (known: production, test, requestKey, "
                "responseKey)"},
        BadCase{"KeyOfTheWrongKind", "{\"cashServer\": {\"requestKey\": 5}}",
                "s.json:1:17: \"requestKey\" must be a text"},
        BadCase{"AddressWithoutScheme", "{\"cashServer\": {\"production\": \"127.0.0.1:8080\"}}",
                "s.json:1:17: \"production\" must be an http:// or https:// address with a host, not "
                "\"127.0.0.1:8080\""},
        BadCase{"AddressWithoutHost", "{\"helpPageHost\": \"http:///x\"}",
                "s.json:1:2: \"helpPageHost\" must be an http:// or https:// address with a host, not "
                "\"http:///x\""},
        BadCase{"TimeServersNotAList", "{\"timeServers\": 5}",
                "s.json:1:2: \"timeServers\" must be a list of http:// or https:// addresses"},
        BadCase{"TimeServerNotText", "{\"timeServers\": [\"http://a/\", 7]}",
                "s.json:1:2: \"timeServers\" must be a text"},
        BadCase{"CashServerNotAnObject", "{\"cashServer\": \"http://a\"}",
                "s.json:1:2: \"cashServer\" must be an object"},
        BadCase{"NotAnObject", "[1, 2]", "s.json: the settings must be a JSON object"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(GameSettingsTest, ASyntaxErrorNamesTheFileAndPosition) {
    auto error = GameSettings::LoadText("{\n  \"cashServer\": {,}\n}", "s.json");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->rfind("s.json:2:", 0), 0u) << *error;
}

TEST_F(GameSettingsTest, AFolderOrAMissingFileIsNamedAsSuch) {
    std::random_device rd;
    // The random suffix keeps test runs at the same time from sharing a folder.
    auto dir = std::filesystem::temp_directory_path() / ("tankorb-settings-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(GameSettings::LoadFile(dir.string()), dir.string() + ": is a folder, not a settings file");
    EXPECT_EQ(GameSettings::LoadFile((dir / "none.json").string()),
              (dir / "none.json").string() + ": cannot read the settings file");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile reads it.
    std::ofstream(dir / "s.json") << R"({"cashServer": {"production": "http://127.0.0.1:5"}})";
    EXPECT_EQ(GameSettings::LoadFile((dir / "s.json").string()), std::nullopt);
    EXPECT_EQ(GameSettings::current().cashServerProduction, "http://127.0.0.1:5");
    // The checks above are EXPECT, not ASSERT, so a failed one does not return early and the
    // folder is still removed.
    std::filesystem::remove_all(dir);
}

} // namespace
