// Creates the screen of the scene that was just loaded (the main screen or the battle HUD),
// starts its music, and applies the UI strings of the current language.
#pragma once

#include <memory>
#include <string>

namespace Tankorb {

class MainUI;
class BattleUI;

class TankorbUI {
public:
    // Creates the main screen, stops all music and plays "bgm".
    static void ShowMainUI();
    // Creates the battle HUD, stops all music and plays "Sound_environment_" + sceneId.
    static void ShowBattleUI(int sceneId);
    // Loads "UIStrings_" + the current language; a missing resource changes nothing.
    static void SetCurrentLanguage();

    // The screen shown now (at most one of the two).
    [[nodiscard]] static MainUI* mainUI();
    [[nodiscard]] static BattleUI* battleUI();
    // The UI strings resource last applied ("UIStrings_cn"), or "".
    [[nodiscard]] static const std::string& appliedUIStrings();

    static void Reset();
};

} // namespace Tankorb
