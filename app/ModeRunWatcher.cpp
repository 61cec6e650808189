/*
 * Follows a run through the shared state in three steps, one update at a time: wait for a battle
 * controller, wait for the main scene, then count frames and quit if asked.
 */
#include "app/ModeRunWatcher.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleCtrl.h"
#include "game/menus/MainUI.h"

#include <utility>

namespace app {

ModeRunWatcher::ModeRunWatcher(std::shared_ptr<ModeRun::State> state) : state_(std::move(state)) {}

void ModeRunWatcher::update() {
    ModeRun::State& s = *state_;
    engine::Engine& engine = engine::Engine::get();
    // The main scene is also up before the battle, so without this step the run would seem over at
    // once.
    if (!s.battleStarted) {
        // The battle scene is up once its controller is.
        s.battleStarted = Tankorb::BattleCtrl::inst() != nullptr;
        return;
    }
    if (!s.ended) {
        if (engine.scenes().activeSceneName() != "Tankorb_Main" || Tankorb::MainUI::inst() == nullptr)
            return;
        s.ended = true;
        engine::log("ModeRun: the run is over, the main scene is back");
    }
    // The frame that finds the main scene counts as the first, so with kFramesOnMain at 5 the quit
    // comes four updates later.
    if (s.stopAtEnd && ++s.framesOnMain >= ModeRun::kFramesOnMain && !engine.quitRequested())
        engine.quit();
}

} // namespace app
