#include "app/WholeGame.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace app {

WholeGame::WholeGame(unsigned long long seed)
    : seed_(seed), played_(std::make_shared<Tankorb::ScreenAutoPlayer::Outcome>()) {}

void WholeGame::start() {
    engine::Scene& scene = engine::Engine::get().scene();
    engine::GameObject& player = scene.createObject("WholeGamePlayer");
    scene.dontDestroyOnLoad(player);
    Tankorb::ScreenAutoPlayer::Settings settings;
    settings.seed = seed_;
    settings.playMenus = true;
    player.addBehaviour<Tankorb::ScreenAutoPlayer>(settings, played_);
    engine::log("WholeGame: the built-in player plays from the main screen");
}

nlohmann::json WholeGame::report() const {
    nlohmann::json samples = nlohmann::json::array();
    for (const auto& s : played_->mainScreens)
        samples.push_back({{"battles", s.battles},
                           {"gameSeconds", s.gameSeconds},
                           {"uiObjects", s.uiObjects},
                           {"sceneObjects", s.sceneObjects}});
    return {
        {"mainScreens", samples},
        {"taps", played_->taps},
        {"runs", played_->runs},
        {"errands", played_->errands},
        {"relivesTaken", played_->relivesTaken},
        {"shots", played_->battle.shots},
        {"touches", played_->battle.touches},
        {"skills", played_->battle.skills},
    };
}

} // namespace app
