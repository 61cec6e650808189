// tankorb: the game program. Reads the command line, opens the save data, configures the desktop
// SDK and the settings, boots the engine with the first scene and runs it.
#include "app/BattleRun.h"
#include "app/CashReport.h"
#include "app/FlushWitness.h"
#include "app/ModeRun.h"
#include "app/RunDates.h"
#include "app/RunRecord.h"
#include "app/WholeGame.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "engine/util/Clock.h"
#include "engine/window/SdlPlatform.h"
#include "engine/window/SdlWindow.h"
#include "game/startup/GameBehaviours.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/i18n/Languages.h"
#include "game/player/PlayerData.h"
#include "game/sdk/DesktopSdk.h"
#include "uikit/UiTextMeasure.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string dataDir;
    std::string assets;
    std::string settings;
    std::string sdk;
    std::optional<std::string> channel;
    std::string lang;
    bool verbose = false;
    bool headless = false;
    bool autoplay = false;
    unsigned long long seed = 0;
    double quitAfter = -1.0;
    std::string screenshot;
    std::string report;
    // --battle CHAPTER and its choices (chapterId 0: no battle run).
    app::BattleRunOptions battle;
    // --run MODE ("" : no mode run).
    std::string run;
    // --start-date YYYY-MM-DD ("" : a headless run's fixed day, the wall clock windowed).
    std::string startDate;
    // --days-per-hour N (0: the day turns only with the clock).
    double daysPerHour = 0.0;
    // --flush-witness FILE ("" : none).
    std::string flushWitness;
};

// A headless battle run with no --quit-after stops after this much game time at the latest, so
// that a chapter which never comes to rest cannot keep a test or a tool waiting for ever.
constexpr double kBattleTimeLimit = 600.0;
// The same for a whole run of a mode played by the built-in player (twenty challenge chapters
// and their windows take it about 330 s; an endless run goes on until it fails), and for one that
// nobody plays.
constexpr double kPlayedRunTimeLimit = 3600.0;
constexpr double kUnplayedRunTimeLimit = 120.0;

fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "tankorb";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/tankorb";
    return fs::current_path() / "tankorb-data";
}

// The installed assets beside the program (../share/tankorb/assets), else the source tree's.
fs::path defaultAssets(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::canonical(fs::path(argv0), ec);
    if (!ec) {
        fs::path installed = exe.parent_path().parent_path() / "share/tankorb/assets";
        if (fs::is_directory(installed, ec))
            return installed;
    }
    return fs::path(TANKORB_SOURCE_ASSETS);
}

// Exit status of a command line that cannot be run as given (as the shell's own tools use it).
constexpr int kUsageStatus = 2;

// A fatal message is written whatever the log's switch says.
int fatal(const std::string& message, int status = 1) {
    std::fprintf(stderr, "tankorb: %s\n", message.c_str());
    return status;
}

int usageError(const std::string& message) {
    return fatal(message + " (tankorb --help lists the options)", kUsageStatus);
}

// Checks of option values, with the allowed range written as people write it. They look at the
// text before CLI11 converts it, so a value that is not a number gets the same clear message.

// A whole number that fits an int, at least `min` when given.
CLI::Validator wholeNumber(std::optional<int> min = std::nullopt) {
    std::string range = min ? fmt::format(", {} or more", *min) : "";
    return CLI::Validator(
        [min, range](std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec != std::errc{} || ptr != end || (min && value < *min))
                return fmt::format("must be a whole number{}, not \"{}\"", range, text);
            return {};
        },
        "");
}

// The seed: any 64-bit unsigned number.
CLI::Validator seedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            unsigned long long value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec != std::errc{} || ptr != end)
                return fmt::format("must be a whole number, 0 or more, not \"{}\"", text);
            return {};
        },
        "");
}

// A number of seconds: finite, and above 0 or at least 0.
CLI::Validator seconds(bool zeroAllowed) {
    const char* range = zeroAllowed ? "0 or more" : "more than 0";
    return CLI::Validator(
        [zeroAllowed, range](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec != std::errc{} || ptr != end || !std::isfinite(value) || value < 0.0 ||
                (!zeroAllowed && value == 0.0))
                return fmt::format("must be a number of seconds, {}, not \"{}\"", range, text);
            return {};
        },
        "");
}

// A day of the calendar as YYYY-MM-DD.
CLI::Validator calendarDay() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (!app::RunDates::ParseDay(text))
                return fmt::format("must be a date YYYY-MM-DD, not \"{}\"", text);
            return {};
        },
        "");
}

// A rate: a finite number above 0.
CLI::Validator positiveNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec != std::errc{} || ptr != end || !std::isfinite(value) || value <= 0.0)
                return fmt::format("must be a number above 0, not \"{}\"", text);
            return {};
        },
        "");
}

CLI::Validator oneOf(std::vector<std::string> names) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return CLI::Validator(
        [names, list](std::string& text) -> std::string {
            if (std::find(names.begin(), names.end(), text) == names.end())
                return fmt::format("must be {}, not \"{}\"", list, text);
            return {};
        },
        "");
}

// CLI11's own wording for a missing or repeated value, said plainly.
std::string plainParseMessage(const CLI::ParseError& e) {
    std::string text = e.what();
    static const std::regex missing(R"(^(-[-\w]+): \d+ required \S+ missing$)");
    static const std::regex repeated(R"(^(-[-\w]+): At Most \d+ required but received \d+$)");
    static const std::regex unconvertible(R"(^Could not convert: (-[-\w]+) = .*$)");
    static const std::regex extra(R"(^The following arguments? (was|were) not expected: (.*)$)");
    std::smatch m;
    if (std::regex_match(text, m, unconvertible))
        return m[1].str() + " cannot take that value";
    if (std::regex_match(text, m, extra)) {
        // CLI11 lists every argument it could not place; an unknown option is the one to name.
        std::istringstream words(m[2].str());
        std::string word;
        std::string first;
        while (words >> word) {
            if (word.rfind('-', 0) == 0)
                return word + " is not an option";
            if (first.empty())
                first = word;
        }
        return "unexpected argument " + first;
    }
    if (std::regex_match(text, m, missing))
        return m[1].str() + " needs a value";
    if (std::regex_match(text, m, repeated))
        return m[1].str() + " is given more than once";
    return text;
}

// What a path given for a file must not be: a folder (checked before the run, so that a long run
// does not end by losing its result).
std::string folderGivenAsFile(const std::string& option, const std::string& path) {
    std::error_code ec;
    if (path != "-" && fs::is_directory(path, ec))
        return fmt::format("{} {}: is a folder, not a file", option, path);
    return {};
}

// The first language of the desktop's locale, as the C library reads it: LC_ALL, then
// LC_MESSAGES, then LANG. Chinese for a "zh" locale, English for any other or none.
std::string localeLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::string_view(value).rfind("zh", 0) == 0 ? "cn" : "en";
    }
    return "en";
}

void onStopSignal(int signal) {
    engine::Engine::signalStop(signal);
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "a signal";
    }
}

bool writeReport(const std::string& target, const nlohmann::json& report) {
    std::string text = report.dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App app{"Tankorb: a casual 3D physics shooting game"};
    // A repeated option is an error (CLI11's default), with a plain message (plainParseMessage).
    app.add_option("--data-dir", opt.dataDir, "save data folder (default $XDG_DATA_HOME/tankorb)")
        ->type_name("DIR");
    app.add_option("--assets", opt.assets, "asset root (default: installed assets, else the source tree's)")
        ->type_name("DIR");
    app.add_option("--settings", opt.settings,
                   "settings file (JSON): time servers, cash server, keys; without one no server is asked")
        ->type_name("FILE");
    app.add_option("--sdk", opt.sdk,
                   "desktop SDK behaviour file (JSON): channel, ids, ad readiness, video and login outcomes; "
                   "without one no ad is ready")
        ->type_name("FILE");
    app.add_option("--channel", opt.channel,
                   "the SDK's channel (default desktop: the home edition's release; test: the test build; "
                   "google: the overseas edition)")
        ->type_name("NAME");
    app.add_option("--lang", opt.lang, "language on first start (default: the desktop's locale)")
        ->type_name("cn|en")
        ->check(oneOf({"cn", "en"}));
    app.add_flag("--verbose", opt.verbose, "write the whole log, whatever the channel");
    app.add_flag("--headless", opt.headless, "no window, no audio device, virtual clock");
    app.add_flag("--autoplay", opt.autoplay, "the built-in player");
    app.add_option("--seed", opt.seed, "seeds every random draw")->type_name("N")->check(seedNumber());
    app.add_option("--quit-after", opt.quitAfter, "stop after SEC seconds of game time")
        ->type_name("SEC")
        ->check(seconds(true));
    app.add_option("--screenshot", opt.screenshot, "PNG of the last frame before exit (not with --headless)")
        ->type_name("FILE");
    app.add_option("--start-date", opt.startDate,
                   "the day the run starts on (default: 2026-03-02 headless, today windowed)")
        ->type_name("YYYY-MM-DD")
        ->check(calendarDay());
    app.add_option("--days-per-hour", opt.daysPerHour,
                   "turn the clock a day forward every 1/N hour of game time")
        ->type_name("N")
        ->check(positiveNumber());
    app.add_option("--flush-witness", opt.flushWitness,
                   "after every flush of the save, what the save file holds (JSON, for the crash test)")
        ->type_name("FILE");
    app.add_option("--report", opt.report, "JSON summary at exit (a file, or - for standard output)")
        ->type_name("FILE|-");
    auto* battle = app.add_option("--battle", opt.battle.chapterId,
                                  "play one chapter of this id in its battle scene")
                       ->type_name("CHAPTER")
                       ->check(wholeNumber());
    auto* run = app.add_option("--run", opt.run,
                               "start a run of this mode as the main screen's button would (the save keeps it)")
                    ->type_name("normal|endless|tz")
                    ->check(oneOf({"normal", "endless", "tz"}))
                    ->excludes(battle);
    const CLI::Validator anyInt = wholeNumber();
    app.add_option("--tank", opt.battle.tankId, "tank of the battle (default: the player's)")
        ->type_name("ID")
        ->check(anyInt)
        ->needs(battle);
    app.add_option("--ammo", opt.battle.ammoId, "shell kind of the battle (default: the player's)")
        ->type_name("ID")
        ->check(anyInt)
        ->needs(battle);
    app.add_flag("--robot", opt.battle.robot, "the robot skill, with a full gauge for the first shot")
        ->needs(battle);
    app.add_option("--mode", opt.battle.mode, "battle mode")
        ->type_name("normal|endless|tz")
        ->check(oneOf({"normal", "endless", "tz"}))
        ->needs(battle);
    app.add_option("--fortress", opt.battle.fortressId,
                   "fortress (battle scene) id (default: the player's, else 1)")
        ->type_name("ID")
        ->check(anyInt)
        ->needs(battle);
    auto* shells = app.add_option("--shells", opt.battle.shells,
                                  "shells of every chapter instead of its fire_count (with --battle or --run)")
                       ->type_name("N")
                       ->check(wholeNumber(1));
    app.add_option("--check-stand", opt.battle.checkStandSeconds,
                   "instead of playing: gravity on, wait SEC seconds, report whether the chapter stands")
        ->type_name("SEC")
        ->check(seconds(false))
        ->needs(battle);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) // --help
            return app.exit(e);
        return usageError(plainParseMessage(e));
    }
    if (shells->count() > 0 && battle->count() == 0 && run->count() == 0)
        return usageError("--shells needs --battle or --run");

    // Everything that would only fail after the run is refused before it.
    if (opt.headless && !opt.screenshot.empty())
        return usageError("--screenshot needs a window: a headless run draws nothing to save");
    for (auto [option, path] : {std::pair{"--report", &opt.report}, std::pair{"--screenshot", &opt.screenshot},
                                std::pair{"--settings", &opt.settings}, std::pair{"--sdk", &opt.sdk},
                                std::pair{"--flush-witness", &opt.flushWitness}}) {
        if (std::string error = folderGivenAsFile(option, *path); !error.empty())
            return usageError(error);
    }

    // The log: --verbose writes every line; otherwise the lines of start-up wait until the
    // controller knows from the channel whether this is a test build (only that one logs).
    if (opt.verbose)
        engine::setLogForced(true);
    else
        engine::holdLog();

    const bool battleRun = opt.battle.chapterId != 0 || battle->count() > 0;
    const bool modeRun = !opt.run.empty();
    opt.battle.autoplay = opt.autoplay;
    opt.battle.seed = opt.seed;
    const bool wholeGame = opt.autoplay && !battleRun && !modeRun;

    // Settings and the desktop SDK come first: start-up reads the channel and the time servers.
    if (!opt.settings.empty()) {
        if (auto error = Tankorb::GameSettings::LoadFile(opt.settings))
            return fatal(*error);
    }
    if (!opt.sdk.empty()) {
        if (std::string error = Qs::DesktopSdk::LoadFile(opt.sdk); !error.empty())
            return fatal(error);
    }
    if (opt.channel)
        Qs::DesktopSdk::SetChannel(*opt.channel);
    else if (!Qs::DesktopSdk::HasChannel())
        Qs::DesktopSdk::SetChannel(Qs::DesktopSdk::kReleaseChannel);
    // A desktop convention: a first start speaks the desktop's language unless told otherwise.
    Tankorb::GameCtrl::firstStartLanguage = opt.lang.empty() ? localeLanguage() : opt.lang;

    engine::EngineConfig config;
    config.assetRoot = opt.assets.empty() ? defaultAssets(argv[0]) : fs::path(opt.assets);
    config.headless = opt.headless;
    config.seed = opt.seed;
    std::error_code ec;
    if (fs::exists(config.assetRoot, ec) && !fs::is_directory(config.assetRoot, ec))
        return fatal("--assets " + config.assetRoot.string() + ": is a file, not a folder", kUsageStatus);
    if (!fs::is_directory(config.assetRoot, ec))
        return fatal("asset folder not found: " + config.assetRoot.string());

    fs::path dataDir = opt.dataDir.empty() ? defaultDataDir() : fs::path(opt.dataDir);
    if (fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec))
        return fatal("--data-dir " + dataDir.string() + ": is a file, not a folder", kUsageStatus);
    fs::create_directories(dataDir, ec);
    if (ec)
        return fatal("cannot create the data folder " + dataDir.string() + ": " + ec.message());

    // Text: the fonts the renderer draws with also measure the UI's layout, headless or not, so a
    // headless run lays its windows out as a windowed one does. They outlive the engine, whose
    // renderer keeps a pointer to the cache.
    std::unique_ptr<engine::TextRasterizer> rasterizer;
    std::unique_ptr<engine::TextCache> textCache;
    if (auto fonts = engine::FontTable::load(config.assetRoot / "fonts.json"); fonts.value) {
        rasterizer = std::make_unique<engine::TextRasterizer>(std::move(*fonts.value));
        textCache = std::make_unique<engine::TextCache>(*rasterizer, 512);
        uikit::UiTextMeasure::useRasterizer(*rasterizer);
    } else {
        return fatal(fonts.error);
    }

    engine::Engine engine(config);
    // The dates come first: start-up reads today. A headless battle, mode run or built-in player
    // needs no time server: with no requests in flight the virtual clock never waits for the
    // wall clock, the run goes as fast as the CPU allows, and its dates are the settable clock's.
    app::RunDates::Options dates;
    dates.headless = opt.headless;
    if (!opt.startDate.empty())
        dates.startDay = app::RunDates::ParseDay(opt.startDate);
    dates.networkClockFromClock = opt.headless && (battleRun || modeRun || opt.autoplay);
    app::RunDates::SetUp(engine, dates);
    if (auto opened = engine.prefs().open(dataDir / "prefs.sqlite"); !opened.ok)
        return fatal("cannot open the save data: " + opened.error);
    std::optional<app::FlushWitness> witness;
    if (!opt.flushWitness.empty())
        witness.emplace(engine.prefs(), opt.flushWitness);
    // Login records go to the desktop's protected storage, filed under this save folder; without
    // one they are kept for the run only.
    {
        fs::path profile = fs::weakly_canonical(dataDir, ec);
        if (ec)
            profile = fs::absolute(dataDir);
        if (auto secrets = engine.credentials().openSecretService("tankorb", profile.string()); !secrets.ok)
            engine::log("credentials: kept for this run only: " + secrets.error);
    }

    if (!opt.headless) {
        std::string error;
        auto window = engine::SdlWindow::open(engine::WindowConfig{}, &error);
        if (!window)
            return fatal("cannot open the window: " + error);
        auto renderer = engine::GlRenderer::create(window, &error);
        if (!renderer)
            return fatal("cannot start the renderer: " + error);
        renderer->setTextCache(textCache.get());
        engine.setRenderer(std::move(renderer));
        engine.setPlatform(std::make_unique<engine::SdlPlatform>(window));
    }

    // A headless run (a test, a soak, a tool) stopped from outside ends like one that ran out of
    // time: final save, report, status 0. The handler only leaves the signal for the frame loop.
    // A limit on file sizes (ulimit -f) makes a write that passes it fail, so the save reports
    // the failure, instead of killing the program in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    if (opt.headless) {
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }

    Tankorb::RegisterGameBehaviours();
    // One physics world for the scene, whichever scene is loaded into it later.
    engine::PhysicsWorld::install(engine);
    auto wallStart = std::chrono::steady_clock::now();
    if (auto loaded = engine.scenes().loadScene("Tankorb_Main"); !loaded.ok)
        return fatal(loaded.error);
    if (!Tankorb::GameCtrl::startupError().empty())
        return fatal(Tankorb::GameCtrl::startupError());
    // Start-up did not say which build this is: the log stays on.
    if (engine::logHeld())
        engine::setLogEnabled(true);

    // What the run does, from the end of start-up on.
    app::RunDates::StartTurningDays(engine, opt.daysPerHour);
    app::RunRecord record;
    std::optional<app::BattleRun> battleRunner;
    std::optional<app::ModeRun> modeRunner;
    std::optional<app::WholeGame> wholeGameRunner;
    double runFor = opt.quitAfter;
    if (battleRun) {
        battleRunner.emplace(opt.battle);
        if (std::string error = battleRunner->validate(engine); !error.empty())
            return fatal(error, app::BattleRun::kBadChoiceStatus);
        battleRunner->start();
        if (runFor < 0.0 && opt.headless)
            runFor = kBattleTimeLimit;
    }
    if (modeRun) {
        app::ModeRunOptions runOptions;
        runOptions.mode = opt.run;
        runOptions.shells = opt.battle.shells;
        // Stopped at the end when the built-in player plays it, or when nobody can (headless).
        runOptions.stopAtEnd = opt.autoplay || opt.headless;
        runOptions.autoplay = opt.autoplay;
        runOptions.seed = opt.seed;
        modeRunner.emplace(runOptions);
        if (std::string error = modeRunner->validate(); !error.empty())
            return fatal(error, app::BattleRun::kBadChoiceStatus);
        modeRunner->start();
        if (runFor < 0.0 && opt.headless)
            runFor = opt.autoplay ? kPlayedRunTimeLimit : kUnplayedRunTimeLimit;
    }

    if (wholeGame) {
        wholeGameRunner.emplace(opt.seed);
        wholeGameRunner->start();
    }

    engine.run(runFor);
    if (!Tankorb::GameCtrl::startupError().empty())
        return fatal(Tankorb::GameCtrl::startupError());
    if (battleRunner && !battleRunner->started()) {
        const std::string& why = battleRunner->outcome().error;
        return fatal(fmt::format("the battle of chapter {} did not start: {}", opt.battle.chapterId,
                                 why.empty() ? "the battle scene did not come up" : why));
    }

    if (int signal = engine::Engine::stopSignal())
        engine::logf("tankorb: stopped by {}", signalName(signal));

    // Whatever changed since the last once-a-second save reaches the disk before exit. A failed
    // save or screenshot still lets the report out, then ends the program with a failure.
    std::vector<std::string> exitErrors;
    // A battle run puts back the player's own choices it replaced before the final save.
    if (battleRunner && !battleRunner->finish())
        exitErrors.push_back("cannot write the save data " + (dataDir / "prefs.sqlite").string());
    if (Tankorb::GameCtrl::inst() && !Tankorb::PlayerData::me().SaveAllPlayerData())
        exitErrors.push_back("cannot write the save data " + (dataDir / "prefs.sqlite").string());
    if (!opt.screenshot.empty()) {
        if (std::string error = engine.renderer().saveScreenshot(opt.screenshot); !error.empty())
            exitErrors.push_back("cannot take the screenshot: " + error);
    }

    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!opt.report.empty()) {
        const Tankorb::PlayerData& player = Tankorb::PlayerData::me();
        nlohmann::json report = {
            {"level", player.level()},
            {"finishChapter", player.finishChapter},
            {"diamonds", player.diamond.ToString()},
            {"gameSeconds", engine.time().time()},
            {"wallSeconds", wallSeconds},
            {"frames", engine.time().frameCount()},
            {"language", Tankorb::Languages::currLang()},
            {"today", engine::Clock::formatLocal(engine.clock().today()).substr(0, 10)},
            {"clock", engine::Clock::formatLocal(engine.clock().localNow())},
        };
        if (int signal = engine::Engine::stopSignal())
            report["stoppedBy"] = signalName(signal);
        report.update(record.report());
        if (battleRunner)
            report.update(battleRunner->report(engine));
        if (modeRunner)
            report.update(modeRunner->report());
        if (wholeGameRunner)
            report.update(wholeGameRunner->report());
        if (opt.autoplay)
            report.update(app::CashReport::Report());
        if (!writeReport(opt.report, report))
            return fatal("cannot write the report " + opt.report);
    }
    if (witness && !witness->error().empty())
        exitErrors.push_back(witness->error());
    for (const std::string& error : exitErrors)
        fatal(error);
    return exitErrors.empty() ? 0 : 1;
}
