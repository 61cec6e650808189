// tankorb: the game program. Reads the command line, opens the save data, configures the desktop
// SDK and the settings, boots the engine with the first scene and runs it.
#include "app/BattleRun.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "engine/window/SdlPlatform.h"
#include "engine/window/SdlWindow.h"
#include "game/core/GameBehaviours.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerData.h"
#include "game/sdk/DesktopSdk.h"
#include "uikit/UiTextMeasure.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string dataDir;
    std::string assets;
    std::string settings;
    std::string sdk;
    std::optional<std::string> channel;
    std::string lang;
    bool headless = false;
    bool autoplay = false;
    unsigned long long seed = 0;
    double quitAfter = -1.0;
    std::string screenshot;
    std::string report;
    // --battle CHAPTER and its choices (chapterId 0: no battle run).
    app::BattleRunOptions battle;
};

// A headless battle run with no --quit-after stops after this much game time at the latest, so
// that a chapter which never comes to rest cannot keep a test or a tool waiting for ever.
constexpr double kBattleTimeLimit = 600.0;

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

int fatal(const std::string& message, int status = 1) {
    std::fprintf(stderr, "tankorb: %s\n", message.c_str());
    return status;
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
    app.add_option("--data-dir", opt.dataDir, "save data folder (default $XDG_DATA_HOME/tankorb)");
    app.add_option("--assets", opt.assets, "asset root (default: installed assets, else the source tree's)");
    app.add_option("--settings", opt.settings, "settings file (JSON): time servers, cash server, keys");
    app.add_option("--sdk", opt.sdk, "desktop SDK behaviour file (JSON)");
    app.add_option("--channel", opt.channel, "the SDK's channel");
    app.add_option("--lang", opt.lang, "language on first start")->check(CLI::IsMember({"cn", "en"}));
    app.add_flag("--headless", opt.headless, "no window, no audio device, virtual clock");
    app.add_flag("--autoplay", opt.autoplay, "the built-in player");
    app.add_option("--seed", opt.seed, "seeds every random draw");
    app.add_option("--quit-after", opt.quitAfter, "stop after SEC seconds of game time");
    app.add_option("--screenshot", opt.screenshot, "PNG of the last frame before exit");
    app.add_option("--report", opt.report, "JSON summary at exit (a file, or - for standard output)");
    auto* battle =
        app.add_option("--battle", opt.battle.chapterId, "play one chapter of this id in its battle scene");
    app.add_option("--tank", opt.battle.tankId, "tank of the battle (default: the player's)")->needs(battle);
    app.add_option("--ammo", opt.battle.ammoId, "shell kind of the battle (default: the player's)")
        ->needs(battle);
    app.add_flag("--robot", opt.battle.robot, "the robot skill, with a full gauge for the first shot")
        ->needs(battle);
    app.add_option("--mode", opt.battle.mode, "battle mode")
        ->check(CLI::IsMember({"normal", "endless", "tz"}))
        ->needs(battle);
    app.add_option("--fortress", opt.battle.fortressId,
                   "fortress (battle scene) id (default: the player's, else 1)")
        ->needs(battle);
    app.add_option("--shells", opt.battle.shells, "shells of the chapter instead of its fire_count")
        ->check(CLI::NonNegativeNumber)
        ->needs(battle);
    app.add_option("--check-stand", opt.battle.checkStandSeconds,
                   "instead of playing: gravity on, wait SECONDS, report whether the chapter stands")
        ->check(CLI::PositiveNumber)
        ->needs(battle);
    CLI11_PARSE(app, argc, argv);

    const bool battleRun = opt.battle.chapterId != 0 || battle->count() > 0;
    opt.battle.autoplay = opt.autoplay;
    opt.battle.seed = opt.seed;
    if (opt.autoplay && !battleRun)
        engine::log("tankorb: the built-in player has no battles to play yet");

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
    Tankorb::GameCtrl::firstStartLanguage = opt.lang;
    // A headless battle needs no network clock: with no time-server requests in flight the
    // virtual clock never waits for the wall clock, and the run goes as fast as the CPU allows.
    if (battleRun && opt.headless)
        Tankorb::GameCtrl::hasDetectDateTime = true;

    engine::EngineConfig config;
    config.assetRoot = opt.assets.empty() ? defaultAssets(argv[0]) : fs::path(opt.assets);
    config.headless = opt.headless;
    config.seed = opt.seed;
    if (!fs::is_directory(config.assetRoot))
        return fatal("asset folder not found: " + config.assetRoot.string());

    fs::path dataDir = opt.dataDir.empty() ? defaultDataDir() : fs::path(opt.dataDir);
    std::error_code ec;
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
    if (auto opened = engine.prefs().open(dataDir / "prefs.sqlite"); !opened.ok)
        return fatal("cannot open the save data: " + opened.error);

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

    Tankorb::RegisterGameBehaviours();
    // One physics world for the scene, whichever scene is loaded into it later.
    engine::PhysicsWorld::install(engine);
    auto wallStart = std::chrono::steady_clock::now();
    if (auto loaded = engine.scenes().loadScene("Tankorb_Main"); !loaded.ok)
        return fatal(loaded.error);
    if (!Tankorb::GameCtrl::startupError().empty())
        return fatal(Tankorb::GameCtrl::startupError());

    std::optional<app::BattleRun> battleRunner;
    double runFor = opt.quitAfter;
    if (battleRun) {
        battleRunner.emplace(opt.battle);
        if (std::string error = battleRunner->validate(engine); !error.empty())
            return fatal(error, app::BattleRun::kBadChoiceStatus);
        battleRunner->start();
        if (runFor < 0.0 && opt.headless)
            runFor = kBattleTimeLimit;
    }

    engine.run(runFor);
    if (!Tankorb::GameCtrl::startupError().empty())
        return fatal(Tankorb::GameCtrl::startupError());
    if (battleRunner && !battleRunner->started()) {
        const std::string& why = battleRunner->outcome().error;
        return fatal(fmt::format("the battle of chapter {} did not start: {}", opt.battle.chapterId,
                                 why.empty() ? "the battle scene did not come up" : why));
    }

    // Whatever changed since the last once-a-second save reaches the disk before exit.
    if (Tankorb::GameCtrl::inst())
        Tankorb::PlayerData::me().SaveAllPlayerData();
    if (!opt.screenshot.empty()) {
        if (std::string error = engine.renderer().saveScreenshot(opt.screenshot); !error.empty())
            return fatal("cannot take the screenshot: " + error);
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
        };
        if (battleRunner)
            report.update(battleRunner->report(engine));
        if (!writeReport(opt.report, report))
            return fatal("cannot write the report " + opt.report);
    }
    return 0;
}
