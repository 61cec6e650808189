// The device tools manager (the behaviour on the scene object "ToolManager"): vibration,
// leaving the application, and enabling key input once start-up has settled.
#pragma once

#include "game/sdk/ToolBase.h"
#include "game/sdk/extend/MonoSingleton.h"

namespace Qs {

class ToolManager : public Extend::MonoSingleton<ToolManager, ToolBase> {
public:
    void ShockPhone();
    void ApplicationExit();
    void SetKeyEnable();
};

} // namespace Qs
