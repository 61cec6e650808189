// An interstitial placement ("plaque"), shown between screens: ShowAD() mutes the game's sounds
// and opens it unless ads are removed or disabled; CloseAD() closes it and gives the sounds back.
// A component without a UI object; the window that shows it calls CloseAD() when it closes.
#pragma once

#include "game/ui/BaseComponent.h"

#include <string>

namespace Tankorb {

class AD_Plaque : public BaseComponent {
public:
    // With `showAdImmediate`, ShowAD() runs at once.
    explicit AD_Plaque(std::string adName = {}, bool showAdImmediate = false);

    void ShowAD();
    void CloseAD();

    std::string adName;
};

} // namespace Tankorb
