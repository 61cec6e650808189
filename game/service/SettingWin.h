// The settings window (the main screen's settings button): the sound and vibration switches
// ("chkSound", "chkShake", stored as "opt_sound" and "opt_shake"), the language choice ("lang":
// English "en" or Chinese "cn", stored as "opt_language"; choosing one closes the window and
// switches the game's language through GameCtrl::SetLanguage, so windows opened afterwards show
// the other language), the privacy-policy button ("btnProtocol") and a native-ad strip ("ad")
// under the window. Modal, on the layer "Window", with the opening and closing animations.
//
//   new SettingWin();   // owned by the open windows' registry
#pragma once

#include "game/ui/BaseWindow.h"

#include <string>

namespace uikit {
class UiButton;
}

namespace Tankorb {

class AD_LoadMsg;
class ComboBox;

class SettingWin : public BaseWindow {
public:
    // Whether the game runs on an iPhone (the body then shows the page without the privacy
    // link). The desktop and Android builds never do; kept as a switch so that the page choice
    // can be checked. Reset between tests.
    static inline bool isIPhone = false;

    SettingWin();

    uikit::UiButton* chkSound = nullptr;
    uikit::UiButton* chkShake = nullptr;
    ComboBox* lang = nullptr;
    AD_LoadMsg* adLoadMsg = nullptr;

private:
    void onUIComplete();
    void onSoundChanged();
    void onShakeChanged();
    void onLanguageChanged();
    // Hides the native-ad strip, then closes the window.
    void closeWindow();
};

} // namespace Tankorb
