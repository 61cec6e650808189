// Creates the screen of the scene that was just loaded (the main screen or the battle HUD),
// starts its music, resolves items of the UI packages to URLs and sound clips, and applies the UI
// strings of the current language.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace Tankorb {

class TankorbUI {
public:
    // Creates the main screen, stops all music and plays "bgm".
    static void ShowMainUI();
    // Creates the battle HUD, stops all music and plays "Sound_environment_" + sceneId.
    static void ShowBattleUI(int sceneId);
    // Loads "UIStrings_" + the current language and makes it the UI toolkit's source of
    // translated strings, for every component built afterwards. A missing resource changes
    // nothing; a malformed one is logged (file, line and column) and changes nothing either.
    static void SetCurrentLanguage();

    // "ui://Tankorb/<uiName>", or "" (no such item) when the package "Tankorb" lacks it. The
    // package is loaded on first use.
    [[nodiscard]] static std::string UI_ItemUrl(std::string_view uiName);
    [[nodiscard]] static std::string UI_ItemUrl(std::string_view pkgName, std::string_view uiName);
    // The sound clip of that package item, or null when there is no such item or it is not a
    // sound (or its file does not load).
    [[nodiscard]] static std::shared_ptr<engine::AudioClip> UI_AudioUrl(std::string_view uiName);
    [[nodiscard]] static std::shared_ptr<engine::AudioClip> UI_AudioUrl(std::string_view pkgName,
                                                                        std::string_view uiName);

    // The screens are made by the layers above (the start-up unit, GameStartup, installs these):
    // each replaces the screen shown before it. While empty, no screen is made.
    static inline std::function<void()> createMainScreen;
    static inline std::function<void(int sceneId)> createBattleScreen;
    // The UI strings resource last applied ("UIStrings_cn"), or "".
    [[nodiscard]] static const std::string& appliedUIStrings();

    static void Reset();
};

} // namespace Tankorb
