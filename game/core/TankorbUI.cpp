#include "game/core/TankorbUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "game/battle_ui/BattleUI.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/Languages.h"
#include "game/menus/MainUI.h"

#include <fmt/format.h>

namespace Tankorb {
namespace {
// The screen of the current scene; replacing it disposes the previous one.
std::unique_ptr<MainUI> currentMain;
std::unique_ptr<BattleUI> currentBattle;
std::string uiStrings;

engine::StaticState::Registrar resetUI{[] { TankorbUI::Reset(); }};
} // namespace

void TankorbUI::Reset() {
    currentMain.reset();
    currentBattle.reset();
    uiStrings.clear();
}

void TankorbUI::ShowMainUI() {
    // Later: the physics world's gravity is set back to (0, -9.8, 0) here once battles have physics.
    currentBattle.reset();
    currentMain.reset(); // the old screen goes before the new one is built
    currentMain = std::make_unique<MainUI>();
    GameCtrl::StopAllMusic();
    GameCtrl::PlayMusic("bgm");
}

void TankorbUI::ShowBattleUI(int sceneId) {
    currentMain.reset();
    currentBattle.reset();
    currentBattle = std::make_unique<BattleUI>(sceneId);
    GameCtrl::StopAllMusic();
    GameCtrl::PlayMusic(fmt::format("Sound_environment_{}", sceneId));
}

void TankorbUI::SetCurrentLanguage() {
    std::string name = "UIStrings_" + Languages::currLang();
    auto text = engine::Engine::get().resources().loadText(name);
    if (!text)
        return;
    // Later: the UI toolkit takes this text as its translation source and clears the
    // "translated" mark of every loaded package item.
    uiStrings = name;
}

MainUI* TankorbUI::mainUI() {
    return currentMain.get();
}
BattleUI* TankorbUI::battleUI() {
    return currentBattle.get();
}
const std::string& TankorbUI::appliedUIStrings() {
    return uiStrings;
}

} // namespace Tankorb
