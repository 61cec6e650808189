/*
 * Starts a full run of one mode and reports on it. start() picks the fortress, counts the run for
 * the mode, puts a watcher on an object that outlives scene loads, leaves the settings for the
 * controller and only then asks for the battle scene. The watcher writes its progress into the
 * shared state_, the optional built-in player writes into played_, and report() reads both.
 */
#include "app/ModeRun.h"

#include "app/ModeRunWatcher.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/TiaoZhanWin.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerModeEndless.h"
#include "game/player/PlayerModeTiaoZhan.h"

#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <utility>

namespace app {

using Tankorb::BattleCtrl;

ModeRun::ModeRun(ModeRunOptions options) : options_(std::move(options)), state_(std::make_shared<State>()) {
    // The watcher sees only the shared state, not the options, so the wish to stop is copied over.
    state_->stopAtEnd = options_.stopAtEnd;
}

int ModeRun::modeOf(const std::string& name) {
    if (name == "normal")
        return BattleCtrl::MODE_NORMAL;
    if (name == "endless")
        return BattleCtrl::MODE_ENDLESS;
    if (name == "tz")
        return BattleCtrl::MODE_TIAOZHAN;
    return -2;
}

std::string ModeRun::validate() const {
    if (modeOf(options_.mode) == -2)
        return fmt::format("unknown run mode \"{}\" (normal, endless or tz)", options_.mode);
    const std::filesystem::path& assets = engine::Engine::get().config().assetRoot;
    // Every fortress is checked, not one pick, because the challenge draw happens only in start()
    // and may land on any of them.
    for (const Tankorb::PlayerLvCheng::Info& info : Tankorb::PlayerLvCheng::inst().infos) {
        const std::string scene = fmt::format("Tankorb_Battle{}", info.id);
        std::error_code ec;
        if (!std::filesystem::exists(assets / (engine::SceneManager::scenePath(scene) + ".json"), ec))
            return fmt::format("fortress {} has no battle scene {}", info.id, scene);
    }
    return {};
}

int ModeRun::pickFortress() const {
    // The challenge window draws from every fortress, locked ones included; the main screen's
    // buttons take the player's.
    if (modeOf(options_.mode) == BattleCtrl::MODE_TIAOZHAN)
        return Tankorb::TiaoZhanWin::PickFortressId();
    return Tankorb::MainUI_BtnStartGame::PickLvChengId();
}

void ModeRun::start() {
    const int mode = modeOf(options_.mode);
    // Picked once and kept: a second challenge draw could differ, and the scene, the log and the
    // report must name the same fortress.
    fortress_ = pickFortress();
    if (mode == BattleCtrl::MODE_ENDLESS) {
        Tankorb::PlayerModeEndless::inst().DoModeStart();
    } else if (mode == BattleCtrl::MODE_TIAOZHAN) {
        Tankorb::PlayerModeTiaoZhan& tz = Tankorb::PlayerModeTiaoZhan::inst();
        std::chrono::milliseconds untilReset{0};
        // GetTimesInfo() also fills untilReset. No runs left or a wait still going only causes a
        // log line; the start below is counted either way.
        if (tz.GetTimesInfo(untilReset) <= 0 || untilReset.count() > 0)
            engine::log("ModeRun: no challenge run is open now; this developer run starts one anyway");
        tz.DoTiaoZhanStart();
    }
    engine::logf("ModeRun: {} run in fortress {}", options_.mode, fortress_);

    engine::Scene& scene = engine::Engine::get().scene();
    engine::GameObject& watcher = scene.createObject("ModeRunWatcher");
    // Without this the watcher would go with the main scene and never see the battle or the return
    // from it.
    scene.dontDestroyOnLoad(watcher);
    watcher.addBehaviour<ModeRunWatcher>(state_);
    if (options_.autoplay) {
        Tankorb::ScreenAutoPlayer::Settings player;
        player.seed = options_.seed;
        // Created only with autoplay; a null played_ is how report() knows to leave out the
        // player's members.
        played_ = std::make_shared<Tankorb::ScreenAutoPlayer::Outcome>();
        watcher.addBehaviour<Tankorb::ScreenAutoPlayer>(player, played_);
    }

    // Taken by the controller when it is made, before the HUD loads the first chapter.
    BattleCtrl::RunSettings run;
    // Only the shell count is set here; the other settings keep their defaults.
    run.fireCount = options_.shells;
    BattleCtrl::forcedRunSettings = run;
    // The main screen closes, the mode is set and the battle scene loads, as its buttons do it.
    Tankorb::MainUI_BtnStartGame::goBattleScene(fortress_, mode);
}

nlohmann::json ModeRun::report() const {
    nlohmann::json report = {{"mode", options_.mode}, {"fortress", fortress_}, {"runEnded", state_->ended}};
    if (played_) {
        report["taps"] = played_->taps;
        report["relivesTaken"] = played_->relivesTaken;
        report["shots"] = played_->battle.shots;
        report["touches"] = played_->battle.touches;
        report["skills"] = played_->battle.skills;
    }
    return report;
}

} // namespace app
