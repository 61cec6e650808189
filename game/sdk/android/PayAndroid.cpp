/*
 * Passes the exit query and the exit request to Java as two separate calls; OpenExitGame() does
 * not consult IsSupportExit() itself, so that is left to the caller.
 */
#include "game/sdk/android/PayAndroid.h"

#include "game/sdk/AndroidBridge.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {
namespace {
AndroidBridge& bridge() {
    return AndroidBridge::Instance();
}
} // namespace

void PayAndroid::Register() {
    Extend::SingletonInterfaceExtend::Register<PayBase>("Qs.PayAndroid",
                                                        [] { return std::make_unique<PayAndroid>(); });
}

bool PayAndroid::IsSupportExit() {
    return bridge().CallFun<bool>("isSupportExit");
}
void PayAndroid::OpenExitGame() {
    bridge().CallFun("openExitGame");
}

} // namespace Qs
