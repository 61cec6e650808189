// The platform side of device tools (ToolManager): vibration, exit, key input.
// The base methods do nothing and answer false, zero or "" (the stub answers); the Android
// implementation calls the SDK's Java methods, the desktop one answers from DesktopSdk.
#pragma once

#include <string>
#include <string_view>

namespace Qs {

class ToolBase {
public:
    virtual ~ToolBase();
    ToolBase(const ToolBase&) = delete;
    ToolBase& operator=(const ToolBase&) = delete;

    virtual void ShockPhone();
    virtual void ApplicationExit();
    virtual void SetKeyEnable();

protected:
    ToolBase() = default;
};

} // namespace Qs
