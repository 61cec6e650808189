// The Android implementation of device tools: vibration, exit, key input.
// Each operation calls one Java method of the running activity through AndroidBridge
// (made on the first call).
#pragma once

#include "game/sdk/ToolBase.h"

namespace Qs {

class ToolAndroid : public ToolBase {
public:
    ToolAndroid() = default;

    // Enters "Qs.ToolAndroid" in the registry of SingletonInterfaceExtend.
    static void Register();

    void ShockPhone() override;
    void ApplicationExit() override;
    void SetKeyEnable() override;
};

} // namespace Qs
