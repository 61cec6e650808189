#include "game/battle_ui/BattleUI.h"

#include "engine/core/Log.h"

#include <string>

namespace Tankorb {
namespace {
BattleUI* openBattle = nullptr;
}

BattleUI::BattleUI(int sceneId) : sceneId_(sceneId) {
    openBattle = this;
    engine::log("BattleUI shown for scene " + std::to_string(sceneId));
}

BattleUI::~BattleUI() {
    if (openBattle == this)
        openBattle = nullptr;
}

void BattleUI::Close() {
    if (openBattle != nullptr)
        engine::log("BattleUI closed for scene " + std::to_string(openBattle->sceneId_));
    openBattle = nullptr;
}

BattleUI* BattleUI::inst() {
    return openBattle;
}

} // namespace Tankorb
