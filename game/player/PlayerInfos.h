// The main screen's player panel: the user level ("level/txt"), the experience bar ("level/exp",
// maximum expNextLevel, value exp), the currency bar on "gold_diam" and the level tip on
// "level/tip". It refills on "PLAYER_INFO_UPDATED", and each fill offers a shell kind that has
// become unlockable: the new-shell window opens for it once (the kind is marked told at once).
//
//   playerInfos = AddComp(new PlayerInfos(mainView));   // on the whole screen
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class MainUI_TipLevel;
class PlayerGoldDiam;

class PlayerInfos : public BaseComponent {
public:
    // `obj` may be null: then nothing is shown, but the shell check still runs on every fill.
    explicit PlayerInfos(uikit::UiObject* obj);

    // Level, experience, balance, then checkNewAmmo().
    void SetPlayerInfos();
    // Opens the new-shell window for the first kind that can now be unlocked and was never
    // offered, and marks it offered. True when a window opened.
    bool checkNewAmmo();

    PlayerGoldDiam* goldDiam = nullptr;
    MainUI_TipLevel* tipLevel = nullptr;
};

} // namespace Tankorb
