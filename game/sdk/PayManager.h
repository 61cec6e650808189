// The payment manager (the behaviour on the scene object "PayManager"); the game uses only the
// SDK's own exit dialog from it.
#pragma once

#include "game/sdk/PayBase.h"
#include "game/sdk/extend/MonoSingleton.h"

namespace Qs {

class PayManager : public Extend::MonoSingleton<PayManager, PayBase> {
public:
    [[nodiscard]] bool IsSupportExit();
    void OpenExitGame();
};

} // namespace Qs
