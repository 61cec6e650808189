/*
 * Passes the device requests to Java, one AndroidBridge call without arguments per method. Nothing
 * is returned, so a caller cannot learn here whether a request took effect.
 */
#include "game/sdk/android/ToolAndroid.h"

#include "game/sdk/AndroidBridge.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {
namespace {
AndroidBridge& bridge() {
    return AndroidBridge::Instance();
}
} // namespace

void ToolAndroid::Register() {
    Extend::SingletonInterfaceExtend::Register<ToolBase>("Qs.ToolAndroid",
                                                         [] { return std::make_unique<ToolAndroid>(); });
}

void ToolAndroid::ShockPhone() {
    bridge().CallFun("shockPhone");
}
void ToolAndroid::ApplicationExit() {
    bridge().CallFun("applicationExit");
}
void ToolAndroid::SetKeyEnable() {
    bridge().CallFun("setKeyEnable");
}

} // namespace Qs
