// The start-up wiring of the game: everything that connects the layers of game/ to the ones
// below them, which know nothing of what sits above. It fills the application controller's hooks
// (the UI set-up, the loading window, the exit confirmation, the layer counts, the models'
// connection to the cash layer), TankorbUI's screen creation (the main screen, the battle HUD)
// and the desktop SDK's ad presentation.
#pragma once

namespace Tankorb {

class MainUI;
class BattleUI;

class GameStartup {
public:
    GameStartup() = delete;

    // Fills every hook. Called by RegisterGameBehaviours, before the first scene loads, and again
    // after a reset of the process-wide state (which empties the hooks).
    static void Install();

    // The screen shown now (at most one of the two), made by TankorbUI::ShowMainUI or ShowBattleUI.
    [[nodiscard]] static MainUI* mainUI();
    [[nodiscard]] static BattleUI* battleUI();

    // Disposes the screens (tests; registered with engine::StaticState).
    static void Reset();
};

} // namespace Tankorb
