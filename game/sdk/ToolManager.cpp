/*
 * Passes each request on to the platform implementation; with none present the request is dropped
 * without a log line.
 */
#include "game/sdk/ToolManager.h"

namespace Qs {

void ToolManager::ShockPhone() {
    if (mInterface)
        mInterface->ShockPhone();
}

void ToolManager::ApplicationExit() {
    if (mInterface)
        mInterface->ApplicationExit();
}

void ToolManager::SetKeyEnable() {
    if (mInterface)
        mInterface->SetKeyEnable();
}

} // namespace Qs
