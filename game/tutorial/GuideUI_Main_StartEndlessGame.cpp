/*
 * Opens the endless step over the button its finder returns, setting the finder before the overlay
 * is built, and supplies the tip.
 */
#include "game/tutorial/GuideUI_Main_StartEndlessGame.h"

#include "game/tutorial/GuideUI_Main_StartEndlessGameTip.h"

#include <utility>

namespace Tankorb {

GuideUI_Main_StartEndlessGame::GuideUI_Main_StartEndlessGame(TargetFn targetFn) {
    target = std::move(targetFn);
    createOverlay("GuideUI_Main_StartEndlessGame");
}

BaseSprite* GuideUI_Main_StartEndlessGame::createTip() {
    return new GuideUI_Main_StartEndlessGameTip(this);
}

} // namespace Tankorb
