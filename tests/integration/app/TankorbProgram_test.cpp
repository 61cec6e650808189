// The game program as a player or CI starts it: headless start-up, the channel and language it
// starts with, the save file it leaves, the network time from a loopback server or the local cash
// server (and no request at all without settings), a stop by signal, and the clear failures of
// bad input and bad command lines.
#include "engine/runtime/Engine.h"
#include "engine/prefs/Preferences.h"
#include "support/CashServerProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Starts the real game binary as a child process and judges it only from outside: its exit status,
// standard error, JSON report and the files it leaves. The fixture gives each test a folder of its
// own, and run() starts the program headless with its save under data in that folder. Tests put
// input files there before a run, or open prefs.sqlite there themselves to plant values for the
// program or read back what it stored. The parameterised suites build on the same fixture; their
// case tables hold arguments and expected text, and the case name becomes part of the test's name.
class TankorbProgramTest : public ::testing::Test {
public:
    // The random number keeps test processes that run side by side out of each other's folders.
    // Only the folder itself is made, not data inside it: tests of refused command lines take the
    // absence of data as proof that nothing ran.
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tankorb-program-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Puts the fixed arguments in front of the caller's, so a test that needs another --data-dir
    // has to call runProgram itself. The result is returned unchecked, because many tests expect a
    // failure.
    testsupport::ProgramResult run(std::vector<std::string> args,
                                   testsupport::ProgramOptions options = testsupport::ProgramOptions{}) {
        args.insert(args.begin(), {"--headless", "--data-dir", (dir / "data").string()});
        return testsupport::runProgram(testsupport::gameBinaryPath(), args, options);
    }
    // The name may hold folders: "data/prefs.sqlite" creates data first. The stream is a temporary
    // that closes at the end of its statement, so the whole text is on disk before the program is
    // started.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A copy of the source tree's assets that a test may break.
    fs::path copyAssets() {
        // The copy has to be recursive, as the tests reach into the tankorb and scenes subfolders.
        // Breaking a copy leaves the source tree whole for the other tests.
        fs::path copy = dir / "assets";
        fs::copy(TANKORB_SOURCE_ASSETS, copy, fs::copy_options::recursive);
        return copy;
    }
    // A file that is missing gives an empty string here, not an error; for a report, json::parse
    // then throws on it and the test fails there.
    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Public, like the helpers, because the prepare functions of the bad input cases are lambdas
    // outside the class that work on the fixture through a reference.
    fs::path dir;
};

// With no channel named the desktop plays the home edition's release build.
TEST_F(TankorbProgramTest, FreshStartRunsHeadlessLogsStartUpInOrderAndSavesThePlayer) {
    auto r = run({"--verbose", "--quit-after", "5", "--report", (dir / "report.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first entry ends with a newline so that a longer channel name beginning with "desktop"
    // does not match. The others are matched as the beginning or middle of a line.
    std::vector<std::string> steps = {"GetChannel = desktop\n",
                                      "isTestEnabled = False",
                                      "isAdEnabled = True",
                                      "isOverSeaVersion = False",
                                      "=== chapter config cout 6",
                                      "PlayerData init...",
                                      "PlayerData init level 1",
                                      "MainUI shown"};
    // Each search starts where the previous step was found, so a step logged too early is reported
    // as missing. It starts at that match and not behind it, which is enough because no two steps
    // can match at the same place: "PlayerData init..." and "PlayerData init level 1" already
    // differ after "init".
    size_t at = 0;
    for (const auto& step : steps) {
        size_t found = r.err.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << r.err;
        at = found;
    }
    auto report = nlohmann::json::parse(readFile(dir / "report.json"));
    // Headless game time advances by a fixed step of 1/60 second, so 5 seconds are exactly 300
    // frames however fast the machine is. The tolerance on the seconds, 0.05, is three such
    // frames.
    EXPECT_EQ(report["frames"], 300);
    EXPECT_NEAR(report["gameSeconds"].get<double>(), 5.0, 0.05);

    engine::Preferences saved;
    ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
    // Each fallback passed here differs from the expected value, so a key that was not saved fails
    // the check instead of passing by its default.
    EXPECT_EQ(saved.getInt("isNewPlayer", 1), 0);
    EXPECT_EQ(saved.getInt("level", 0), 1);
    EXPECT_EQ(saved.getString("diamond", "x"), "0");
    EXPECT_EQ(saved.getInt("TANKORB_isNewPlayerForHongbao", 0), 1);
}

TEST_F(TankorbProgramTest, ARestartReadsWhatTheSaveFileHolds) {
    // This first run creates the save with its new-player values, so the next start finds a save
    // and not an empty folder.
    ASSERT_EQ(run({"--quit-after", "2"}).status, 0);
    {
        // The block closes this handle before the program opens the same file again. The diamonds
        // are stored as a string and the level as an integer, and the edit has to keep those
        // types.
        engine::Preferences saved;
        ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
        saved.setInt("level", 3);
        saved.setString("diamond", "1234");
        ASSERT_TRUE(saved.flush());
    }
    // With "-" the report goes to standard output while the log goes to standard error, so r.out
    // can be parsed whole even in a verbose run.
    auto r = run({"--verbose", "--quit-after", "2", "--report", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("PlayerData init level 3"), std::string::npos) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["diamonds"], "1234");
    EXPECT_EQ(report["level"], 3);
}

TEST_F(TankorbProgramTest, TheFirstTimeServerThatAnswersSetsTheNetworkTime) {
    tests::LoopbackHttpServer server;
    // The reply carries nothing but a Date header: the time is taken from the header, not from a
    // body.
    server.on("GET", "/getTime", [](const tests::LoopbackRequest&) {
        tests::LoopbackReply reply;
        reply.headers = {{"Date", "Tue, 22 Dec 2026 10:00:00 GMT"}};
        return reply;
    });
    ASSERT_TRUE(server.start()) << server.error();
    // Nothing is expected to listen on port 9 of the loopback address, so the first server fails
    // and the program has to move on to the second. The inner braces hold two plain strings, which
    // the JSON library turns into an array; pairs there would make an object.
    nlohmann::json settings = {{"timeServers", {"http://127.0.0.1:9/getTime", server.url("/getTime")}}};
    fs::path file = write("settings.json", settings.dump());
    auto r = run({"--verbose", "--quit-after", "3", "--settings", file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("getting datetime from url : " + server.url("/getTime")), std::string::npos);
    EXPECT_NE(r.err.find("get datetime failed from url : http://127.0.0.1:9/getTime"), std::string::npos);
    EXPECT_NE(r.err.find("get datetime "), std::string::npos);
    EXPECT_NE(r.err.find(" from url : " + server.url("/getTime")), std::string::npos) << r.err;
    EXPECT_EQ(server.requestCount(), 1u); // detected on the first pass: no second one
}

// One way of choosing the channel, by option, by SDK file or by neither, and the log lines it must
// lead to.
struct ChannelCase {
    const char* name;
    std::vector<std::string> args;
    const char* sdkFile; // written and passed as --sdk when not null
    const char* channelLine;
    // Matched as one piece of text, so when several flags are given they must be logged on
    // consecutive lines in this order. A case may name only the flags it is about.
    const char* flags; // the three flags as logged
};

// GoogleTest finds this function through the argument's type and prints the case name in failure
// messages, instead of the raw bytes of the struct.
void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << c.name;
}

class TankorbChannelTest : public TankorbProgramTest, public ::testing::WithParamInterface<ChannelCase> {};

// The test build and the overseas edition are one flag away from the release default.
TEST_P(TankorbChannelTest, TheChannelSetsTheBuildFlags) {
    const ChannelCase& c = GetParam();
    std::vector<std::string> args = c.args;
    if (c.sdkFile)
        args.insert(args.end(), {"--sdk", write("sdk.json", c.sdkFile).string()});
    args.insert(args.end(), {"--verbose", "--quit-after", "0.5"});
    auto r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The added newline pins the end of the channel name: without it "GetChannel = test" would
    // also be found in "GetChannel = testad".
    EXPECT_NE(r.err.find(std::string(c.channelLine) + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.flags), std::string::npos) << r.err;
}

// Together the rows separate three flags: test turns on the test build and keeps ads, testad turns
// on the test build without ads, and google is the overseas edition with the test build off. When
// the option says google and the file says testad, google is logged.
INSTANTIATE_TEST_SUITE_P(
    Channels, TankorbChannelTest,
    ::testing::Values(
        ChannelCase{"Default", {}, nullptr, "GetChannel = desktop",
                    "isTestEnabled = False\nisAdEnabled = True\nisOverSeaVersion = False\n"},
        ChannelCase{"TestBuild", {"--channel", "test"}, nullptr, "GetChannel = test",
                    "isTestEnabled = True\nisAdEnabled = True\nisOverSeaVersion = False\n"},
        ChannelCase{"OverseasEdition", {"--channel", "google"}, nullptr, "GetChannel = google",
                    "isTestEnabled = False\nisAdEnabled = True\nisOverSeaVersion = True\n"},
        ChannelCase{"SdkFileWithoutAChannelKeepsTheDefault", {}, R"({"imei": "i1"})", "GetChannel = desktop",
                    "isTestEnabled = False\n"},
        ChannelCase{"SdkFileChannel", {}, R"({"channel": "testad"})", "GetChannel = testad",
                    "isTestEnabled = True\nisAdEnabled = False\n"},
        ChannelCase{"AnEmptyChannelIsTheStubsAnswer", {}, R"({"channel": ""})", "GetChannel = ",
                    "isTestEnabled = True\nisAdEnabled = False\n"},
        ChannelCase{"TheOptionWinsOverTheFile", {"--channel", "google"}, R"({"channel": "testad"})",
                    "GetChannel = google", "isOverSeaVersion = True\n"}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

// Nothing names a server unless a settings file does: not one request goes out.
TEST_F(TankorbProgramTest, WithoutSettingsNoServerIsAsked) {
    auto r = run({"--verbose", "--quit-after", "13", "--report", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("getting datetime"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("HttpClient"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("SendToServer"), std::string::npos) << r.err;
    auto report = nlohmann::json::parse(r.out);
    // The run covers 13 seconds of game time but must take less than 10 on the wall clock, so any
    // pause for a network timeout or any pacing to real time would show here.
    EXPECT_LT(report["wallSeconds"].get<double>(), 10.0) << "a headless run does not wait on the network";
}

// The local cash server stands in for the maker's: named as the cash server, it is asked for the
// time on /getTime and its Date header sets the network clock.
TEST_F(TankorbProgramTest, ANamedCashServerGivesTheNetworkTime) {
    testsupport::CashServerProcess server;
    ASSERT_TRUE(server.start()) << server.error();
    // The run names no channel, so it is the release build, and the address it asks is the
    // production one. Here the inner braces hold a name and value pair, so they become an object.
    nlohmann::json settings = {{"cashServer", {{"production", server.baseUrl()}}}};
    auto r = run({"--verbose", "--quit-after", "2", "--settings", write("settings.json", settings.dump()).string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The settings give only the server's base address; the program adds the path itself.
    const std::string url = server.baseUrl() + "/getTime";
    EXPECT_NE(r.err.find("getting datetime from url : " + url + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" from url : " + url), std::string::npos);
    EXPECT_EQ(r.err.find("get datetime failed"), std::string::npos) << r.err;
    // The leading newline and the "20" that begins the year make this match only a line with a
    // date that was set, not "getting datetime" or "get datetime failed".
    EXPECT_NE(r.err.find("\nget datetime 20"), std::string::npos) << r.err;
}

struct LocaleCase {
    const char* name;
    // Variables for the child process: a value sets the variable, an empty optional removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::vector<std::string> args;
    const char* savedLanguage; // written to the save first when not null
    const char* language;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class TankorbLocaleTest : public TankorbProgramTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(TankorbLocaleTest, AFirstStartSpeaksTheDesktopsLanguage) {
    const LocaleCase& c = GetParam();
    // This runs before the program's first start, when the data folder does not exist yet, so
    // open() has to create it. The block closes the handle before the program opens the file.
    if (c.savedLanguage) {
        engine::Preferences saved;
        ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
        saved.setString("TANKORB_opt_language", c.savedLanguage);
        ASSERT_TRUE(saved.flush());
    }
    testsupport::ProgramOptions options;
    // The three locale variables are removed first, so the language of the machine running the
    // tests cannot leak in. The case's own entries come after and must win: for ChineseLang, LANG
    // is first removed and then set to zh_CN.UTF-8.
    options.env = {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt}};
    options.env.insert(options.env.end(), c.env.begin(), c.env.end());
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--quit-after", "0.5", "--report", "-"});
    auto r = run(args, options);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["language"], c.language);
}

// The rows fix the precedence: a saved language beats --lang, --lang beats LANG, and LC_ALL and
// LC_MESSAGES each beat LANG. Both zh_CN and zh_TW give cn, while German or no locale gives en. In
// the last row the environment and the option both say en, so cn can come only from the save.
INSTANTIATE_TEST_SUITE_P(
    Locales, TankorbLocaleTest,
    ::testing::Values(
        LocaleCase{"ChineseLang", {{"LANG", "zh_CN.UTF-8"}}, {}, nullptr, "cn"},
        LocaleCase{"TaiwanLang", {{"LANG", "zh_TW"}}, {}, nullptr, "cn"},
        LocaleCase{"EnglishLang", {{"LANG", "en_GB.UTF-8"}}, {}, nullptr, "en"},
        LocaleCase{"OtherLanguageIsEnglish", {{"LANG", "de_DE.UTF-8"}}, {}, nullptr, "en"},
        LocaleCase{"NoLocaleIsEnglish", {}, {}, nullptr, "en"},
        LocaleCase{"LcAllWinsOverLang", {{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, {}, nullptr, "cn"},
        LocaleCase{"LcMessagesWinsOverLang", {{"LC_MESSAGES", "en_US"}, {"LANG", "zh_CN"}}, {}, nullptr, "en"},
        LocaleCase{"AnEmptyLcAllIsSkipped", {{"LC_ALL", ""}, {"LANG", "zh_CN"}}, {}, nullptr, "cn"},
        LocaleCase{"TheOptionWins", {{"LANG", "zh_CN.UTF-8"}}, {"--lang", "en"}, nullptr, "en"},
        LocaleCase{"TheSavedLanguageWins", {{"LANG", "en_US.UTF-8"}}, {"--lang", "en"}, "cn", "cn"}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

struct SignalCase {
    // Also the text the program must use for the signal, both in its "stopped by" line and in the
    // report, so it has to be spelt as the program spells it.
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class TankorbSignalTest : public TankorbProgramTest, public ::testing::WithParamInterface<SignalCase> {};

// A headless run with no end of its own stops cleanly on SIGINT or SIGTERM: the report comes out,
// the save holds the player, and the status is 0.
TEST_P(TankorbSignalTest, StopsCleanlyWithTheSaveAndTheReport) {
    testsupport::ProgramOptions options;
    options.signal = GetParam().signal;
    // Ties the signal to a line of the log, which is why the run below is verbose.
    options.signalWhen = "MainUI shown";
    // The screen is shown during start-up, before the first frame: the program plays a moment
    // before it is stopped, so that the stop comes from the frame loop.
    options.beforeSignal = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    // The run has no --quit-after, so a program that ignored the signal would go on without end;
    // the timeout turns that into a failed test.
    options.timeout = std::chrono::seconds(30);
    auto r = run({"--verbose", "--report", (dir / "report.json").string()}, options);
    // Checked first, because without a signal the later checks would say nothing about stopping.
    ASSERT_TRUE(r.signalSent);
    EXPECT_FALSE(r.timedOut);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("tankorb: stopped by ") + GetParam().name), std::string::npos) << r.err;
    auto report = nlohmann::json::parse(readFile(dir / "report.json"));
    EXPECT_EQ(report["stoppedBy"], GetParam().name);
    // At least one frame shows that the frame loop was running when the signal came, not just the
    // start-up.
    EXPECT_GT(report["frames"].get<int>(), 0);
    engine::Preferences saved;
    ASSERT_TRUE(saved.open(dir / "data/prefs.sqlite").ok);
    EXPECT_EQ(saved.getInt("isNewPlayer", 1), 0) << "the final save ran";
}

INSTANTIATE_TEST_SUITE_P(Signals, TankorbSignalTest,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.name);
                         });

// When the disk refuses the writes of a playing run (here: a file-size limit put on the running
// program once its first save is on disk), the final save fails: the program says which file it
// could not write and ends with status 1, and the save file keeps what it held when the disk
// began to refuse.
TEST_F(TankorbProgramTest, AFinalSaveThatTheDiskRefusesEndsWithAFailureAndKeepsTheSave) {
    const fs::path save = dir / "data" / "prefs.sqlite";
    // SQLite's write-ahead log: commits are appended to this file before they reach the database
    // file, so its size decides when writes begin to fail.
    const fs::path wal = dir / "data" / "prefs.sqlite-wal";
    // Filled by the callback while the program runs and compared after it has ended, so it must be
    // declared outside the callback and outlive the run.
    std::map<std::string, int> atLimit;
    const std::vector<std::string> keys = {"isNewPlayer", "finishChapter", "exp", "level"};
    testsupport::ProgramOptions options;
    options.signal = SIGTERM;
    options.timeout = std::chrono::seconds(60);
    // Runs beside the live program and does three things in a fixed order: wait for a first save,
    // cap the file size, then record what the save holds. Recording before the cap would let one
    // more commit slip in between and make the comparison at the end fail.
    options.beforeSignal = [&](int pid) {
        // Waits for the run's first save (a reader beside the running program).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            engine::Preferences reader;
            // The existence test comes first so that opening the reader cannot create the file
            // ahead of the program. Each pass uses a fresh reader, which is closed before the next
            // try.
            if (fs::exists(save) && reader.open(save).ok && reader.hasKey("isNewPlayer"))
                break;
            // A failed assertion in this lambda returns only from the lambda, not from the test;
            // the checks after run() still follow.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no save came";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // From now on no file of the program may grow past the end of the save's log: every
        // later commit appends to it and fails, while its short standard error still fits.
        std::error_code ec;
        // The limit applies to each file separately, so it takes the larger of the two sizes. With
        // a database of 4096 bytes and a log of 40000, the limit is 40000, and the next append to
        // the log begins exactly there.
        const auto end = std::max(fs::file_size(wal, ec), fs::file_size(save));
        // Soft and hard limit are set alike, so an ordinary process cannot raise its own limit
        // again.
        const rlimit limit{rlim_t(end), rlim_t(end)};
        ASSERT_EQ(prlimit(pid_t(pid), RLIMIT_FSIZE, &limit, nullptr), 0) << std::strerror(errno);
        engine::Preferences reader;
        ASSERT_TRUE(reader.open(save).ok);
        // The fallback -1 is also used in the comparison at the end, so a key that is absent now
        // must still be absent then.
        for (const std::string& key : keys)
            atLimit[key] = reader.getInt(key, -1);
        // The run plays on for a moment: its once-a-second saves fail and its changes pile up.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    // Autoplay keeps changing the player's state, so there is something unsaved when the signal
    // comes. The 3600 seconds are only a backstop; SIGTERM is meant to end the run long before.
    auto r = run({"--run", "normal", "--autoplay", "--seed", "3", "--quit-after", "3600"}, options);
    ASSERT_TRUE(r.signalSent) << r.err;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot write the save data " + save.string()), std::string::npos) << r.err;
    engine::Preferences saved;
    // The limit was put on the child process alone, so the test itself can open the save normally.
    ASSERT_TRUE(saved.open(save).ok);
    for (const std::string& key : keys)
        EXPECT_EQ(saved.getInt(key, -1), atLimit[key]) << key;
    EXPECT_EQ(saved.getInt("isNewPlayer", 1), 0);
}

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    const char* message; // the whole first line of standard error, after "tankorb: "
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class TankorbCommandLineTest : public TankorbProgramTest,
                               public ::testing::WithParamInterface<CommandLineCase> {};

// A command line that cannot be run as given: one message, status 2, before anything runs (no
// report, no save folder).
TEST_P(TankorbCommandLineTest, IsRefusedWithOneMessageAndStatusTwo) {
    const CommandLineCase& c = GetParam();
    // A report is requested in every case, so that its absence afterwards proves the program
    // stopped before running.
    std::vector<std::string> args = {"--report", (dir / "report.json").string()};
    // The case tables are built before any test folder exists, so they write DIR for it and the
    // real path is filled in here.
    for (const std::string& a : c.args)
        args.push_back(a == "DIR" ? dir.string() : a);
    std::string message = c.message;
    // Searching for the space and the colon around DIR avoids other text. In "--settings DIR: is a
    // folder" the match is at index 10, so the three letters from index 11 are replaced.
    if (auto at = message.find(" DIR:"); at != std::string::npos)
        message.replace(at + 1, 3, dir.string());
    testsupport::ProgramOptions options;
    options.timeout = std::chrono::seconds(15); // a line taken as valid would run without end
    auto r = run(args, options);
    EXPECT_EQ(r.status, 2) << r.err;
    // All of standard error is compared, not searched, so a second message or a stray log line
    // also fails the case.
    EXPECT_EQ(r.err, "tankorb: " + message + " (tankorb --help lists the options)\n");
    EXPECT_FALSE(fs::exists(dir / "report.json"));
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// Rows that test the value of --shells, --check-stand or --mode also pass --battle 1, so the
// refusal is about the value and not about a missing battle. 99999999999 is beyond a 32-bit
// integer and is refused with the same message as text. The screenshot row relies on the
// --headless that run() adds.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, TankorbCommandLineTest,
    ::testing::Values(
        CommandLineCase{"UnknownOption", {"--sead", "1"}, "--sead is not an option"},
        CommandLineCase{"StrayArgument", {"play"}, "unexpected argument play"},
        CommandLineCase{"MissingValue", {"--seed"}, "--seed needs a value"},
        CommandLineCase{"RepeatedOption", {"--seed", "1", "--seed", "2"}, "--seed is given more than once"},
        CommandLineCase{"SeedNotANumber", {"--seed", "x"}, "--seed: must be a whole number, 0 or more, not \"x\""},
        CommandLineCase{"NegativeSeed", {"--seed", "-1"}, "--seed: must be a whole number, 0 or more, not \"-1\""},
        CommandLineCase{"QuitAfterNegative", {"--quit-after", "-3"},
                        "--quit-after: must be a number of seconds, 0 or more, not \"-3\""},
        CommandLineCase{"QuitAfterNotFinite", {"--quit-after", "inf"},
                        "--quit-after: must be a number of seconds, 0 or more, not \"inf\""},
        CommandLineCase{"QuitAfterText", {"--quit-after", "5s"},
                        "--quit-after: must be a number of seconds, 0 or more, not \"5s\""},
        CommandLineCase{"UnknownLanguage", {"--lang", "de"}, "--lang: must be cn or en, not \"de\""},
        CommandLineCase{"ChapterNotANumber", {"--battle", "x"}, "--battle: must be a whole number, not \"x\""},
        CommandLineCase{"ChapterTooLarge", {"--battle", "99999999999"},
                        "--battle: must be a whole number, not \"99999999999\""},
        CommandLineCase{"ZeroShells", {"--battle", "1", "--shells", "0"},
                        "--shells: must be a whole number, 1 or more, not \"0\""},
        CommandLineCase{"ZeroStandTime", {"--battle", "1", "--check-stand", "0"},
                        "--check-stand: must be a number of seconds, more than 0, not \"0\""},
        CommandLineCase{"UnknownMode", {"--battle", "1", "--mode", "hard"},
                        "--mode: must be normal, endless or tz, not \"hard\""},
        CommandLineCase{"BattleChoiceWithoutABattle", {"--tank", "3"}, "--tank requires --battle"},
        CommandLineCase{"ShellsWithoutABattleOrARun", {"--shells", "3"}, "--shells needs --battle or --run"},
        CommandLineCase{"BattleAndRunTogether", {"--run", "normal", "--battle", "1"}, "--battle excludes --run"},
        CommandLineCase{"UnknownRunMode", {"--run", "fast"}, "--run: must be normal, endless or tz, not \"fast\""},
        CommandLineCase{"FlagWithAValue", {"--autoplay=maybe"}, "--autoplay cannot take that value"},
        CommandLineCase{"UnknownOptionAmongValues", {"--seed", "1", "--shels", "2"}, "--shels is not an option"},
        CommandLineCase{"HeadlessScreenshot", {"--screenshot", "shot.png"},
                        "--screenshot needs a window: a headless run draws nothing to save"},
        CommandLineCase{"SettingsFolder", {"--settings", "DIR"}, "--settings DIR: is a folder, not a file"},
        CommandLineCase{"SdkFolder", {"--sdk", "DIR"}, "--sdk DIR: is a folder, not a file"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST_F(TankorbProgramTest, AReportOrADataFolderOfTheWrongKindIsNamedBeforeTheRun) {
    auto folderReport = testsupport::runProgram(testsupport::gameBinaryPath(),
                                                {"--headless", "--data-dir", (dir / "data").string(), "--report",
                                                 dir.string(), "--quit-after", "1"});
    EXPECT_EQ(folderReport.status, 2);
    EXPECT_EQ(folderReport.err, "tankorb: --report " + dir.string() +
                                    ": is a folder, not a file (tankorb --help lists the options)\n");
    // The bad report path must be noticed before the save folder is created.
    EXPECT_FALSE(fs::exists(dir / "data"));

    fs::path file = write("plain.txt", "x");
    // Calls runProgram directly because run() would add its own --data-dir in front of this one.
    auto fileData = testsupport::runProgram(testsupport::gameBinaryPath(),
                                            {"--headless", "--data-dir", file.string(), "--quit-after", "1"});
    EXPECT_EQ(fileData.status, 2);
    // Unlike the refusal of the report path, this message and the one for --assets end without the
    // hint about --help, and the exact comparison fixes that difference.
    EXPECT_EQ(fileData.err, "tankorb: --data-dir " + file.string() + ": is a file, not a folder\n");
    auto fileAssets = run({"--assets", file.string(), "--quit-after", "1"});
    EXPECT_EQ(fileAssets.status, 2);
    EXPECT_EQ(fileAssets.err, "tankorb: --assets " + file.string() + ": is a file, not a folder\n");
}

TEST_F(TankorbProgramTest, HelpListsTheOptionsAndSucceeds) {
    // Help needs no other argument and no data folder, and it is expected on standard output, not
    // among the error messages.
    auto r = testsupport::runProgram(testsupport::gameBinaryPath(), {"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--verbose", "--channel NAME", "--settings FILE", "--shells N", "--lang cn|en"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option << "\n" << r.out;
}

struct BadInputCase {
    // Also the suffix of the test's name, so it has to be unique within the table and made of
    // letters, digits or underscores.
    const char* name;
    // Prepares the bad input and returns the extra command-line arguments.
    std::function<std::vector<std::string>(TankorbProgramTest&)> prepare;
    // Looked for anywhere in standard error. Where it ends in numbers, they are the line, or the
    // line and column, at which the program must place the mistake.
    const char* expectedInMessage;
};

void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

class TankorbBadInputTest : public TankorbProgramTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(TankorbBadInputTest, StopsWithAMessageNamingTheFileAndANonZeroStatus) {
    const BadInputCase& c = GetParam();
    // The input is prepared inside the test body, after SetUp, because the lambdas write into a
    // folder that does not exist when the table is built.
    auto args = c.prepare(*this);
    // If the program wrongly accepted the input, it would end by itself after two seconds with
    // status 0 and fail the next check, instead of running until the timeout.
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
                         // The doubled comma stands after two line breaks, on the third line,
                         // which is where the expected "kwib.json:3:" comes from.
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
                         // This is valid JSON with a value of the wrong type, a number where a
                         // list of addresses belongs, so it tests the check of the settings and
                         // not the parser.
                         return std::vector<std::string>{"--settings",
                                                         t.write("s.json", "{\"timeServers\": 5}").string()};
                     },
                     "s.json"},
        BadInputCase{"SettingsWithAMisspeltMember",
                     [](TankorbProgramTest& t) {
                         // Member names are case-sensitive: the accepted spelling is cashServer.
                         // The name's opening quote is the second character of the file, hence
                         // 1:2.
                         return std::vector<std::string>{
                             "--settings", t.write("s.json", "{\"cashserver\": {}}").string()};
                     },
                     "s.json:1:2: unknown member \"cashserver\""},
        BadInputCase{"SettingsWithAMisspeltKey",
                     [](TankorbProgramTest& t) {
                         return std::vector<std::string>{
                             "--settings",
                             t.write("s.json", "{\"cashServer\": {\n  \"requestKy\": \"k\"}}").string()};
                     },
                     "s.json:2:3: unknown member \"cashServer.requestKy\""},
        BadInputCase{
            "MalformedSdkFile",
            [](TankorbProgramTest& t) {
                return std::vector<std::string>{"--sdk", t.write("sdk.json", "{\n\"channel\": }").string()};
            },
            "sdk.json:2:"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

TEST_F(TankorbProgramTest, ASaveFileThatCannotBeOpenedIsReportedAndLeftAsItIs) {
    // A block of 4096 letters has no SQLite header, so the file cannot be read as a database.
    std::string garbage(4096, 'x');
    fs::path file = write("data/prefs.sqlite", garbage);
    auto r = run({"--quit-after", "2"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("prefs.sqlite"), std::string::npos) << r.err;
    // Byte for byte the same: the program may not replace an unreadable save with a fresh one,
    // since the player might still recover something from it.
    EXPECT_EQ(readFile(file), garbage);
}

} // namespace
