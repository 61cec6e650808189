/*
 * Forwards exit dialog requests to mInterface; without one, support is false.
 */
#include "game/sdk/PayManager.h"

namespace Qs {

bool PayManager::IsSupportExit() {
    return mInterface && mInterface->IsSupportExit();
}

void PayManager::OpenExitGame() {
    if (mInterface)
        mInterface->OpenExitGame();
}

} // namespace Qs
