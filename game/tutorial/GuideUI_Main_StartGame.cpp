/*
 * Opens the start step and keeps `inst` pointing at it until disposal.
 */
#include "game/tutorial/GuideUI_Main_StartGame.h"

#include "engine/core/StaticState.h"
#include "game/tutorial/GuideUI_Main_StartGameTip.h"

#include <utility>

namespace Tankorb {
namespace {
// `inst` does not own the overlay, so a state reset only clears the pointer.
engine::StaticState::Registrar resetGuideStartGame{[] { GuideUI_Main_StartGame::inst = nullptr; }};
} // namespace

GuideUI_Main_StartGame::GuideUI_Main_StartGame(TargetFn targetFn) {
    target = std::move(targetFn);
    inst = this;
    createOverlay("GuideUI_Main_StartGame");
}

BaseSprite* GuideUI_Main_StartGame::createTip() {
    return new GuideUI_Main_StartGameTip(this);
}

void GuideUI_Main_StartGame::Dispose() {
    if (hasDispose)
        return;
    // If a newer overlay has already taken `inst`, disposing this one leaves it registered.
    if (inst == this)
        inst = nullptr;
    GuideBaseUI::Dispose();
}

} // namespace Tankorb
