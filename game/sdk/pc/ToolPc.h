// The desktop implementation of device tools: no vibration and no key switch on the desktop;
// leaving the application ends the program, as it does on a device.
#pragma once

#include "game/sdk/ToolBase.h"

namespace Qs {

class ToolPc : public ToolBase {
public:
    ToolPc() = default;

    // Enters "Qs.ToolPc" in the registry of SingletonInterfaceExtend.
    static void Register();

    void ApplicationExit() override;
};

} // namespace Qs
