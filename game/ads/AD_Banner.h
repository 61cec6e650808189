// A banner placement (the battle screen's foot): ShowAD() opens it unless ads are removed or
// disabled or a tutorial overlay is showing; CloseAD() closes it. A component without a UI object,
// added to its screen with AddComp; closing the banner is the screen's business.
#pragma once

#include "game/ui/BaseComponent.h"

#include <string>

namespace Tankorb {

class AD_Banner : public BaseComponent {
public:
    // With `showAdImmediate`, ShowAD() runs at once.
    explicit AD_Banner(std::string adName = {}, bool showAdImmediate = false);

    void ShowAD();
    void CloseAD();

    std::string adName;
};

} // namespace Tankorb
