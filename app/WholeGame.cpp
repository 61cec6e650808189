/*
 * Puts the built-in player into the scene and turns what it did into JSON. The constructor makes
 * one Outcome, which start() hands to the player's behaviour and report() reads after the run.
 * Both hold it through a shared_ptr, so the counts do not depend on the player object still being
 * alive.
 */
#include "app/WholeGame.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/cash/PlayerCashPoint.h"

namespace app {

namespace {

// No tiers give an empty JSON array, not null.
nlohmann::json wholeGameTiers(const std::vector<Tankorb::CashWindowsPlayer::Outcome::Tier>& tiers) {
    nlohmann::json list = nlohmann::json::array();
    // CashFen gives hundredths, and dividing by 100.0 keeps the fraction: 30 becomes 0.3.
    for (const auto& t : tiers)
        list.push_back({{"type", t.type}, {"amount", Tankorb::PlayerCashPoint::CashFen(t.amount) / 100.0}});
    return list;
}

nlohmann::json cashPlay(const Tankorb::CashWindowsPlayer::Outcome& cash) {
    return {
        {"pickerStarts", wholeGameTiers(cash.pickerStarts)},
        {"pickerStartsWrong", cash.pickerStartsWrong},
        {"payoutsSeen", wholeGameTiers(cash.payoutsSeen)},
        {"noMoreTipsSeen", cash.noMoreTipsSeen},
        {"withdrawalsFailed", cash.withdrawalsFailed},
        {"taskListsOpened", cash.taskListsOpened},
        {"tasksClaimed", cash.tasksClaimed},
    };
}

} // namespace

WholeGame::WholeGame(unsigned long long seed)
    : seed_(seed), played_(std::make_shared<Tankorb::ScreenAutoPlayer::Outcome>()) {}

// Call it once: a second call would add another player sharing the same outcome.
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

// main merges these keys into the top level of its report with update(), which overwrites equal
// keys, so a new name must not repeat one used there.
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
        {"cashPlay", cashPlay(played_->cash)},
    };
}

} // namespace app
