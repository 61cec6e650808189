/*
 * Registers itself under a name and answers the exit-support question from the DesktopSdk
 * configuration at each call.
 */
#include "game/sdk/pc/PayPc.h"

#include "game/sdk/DesktopSdk.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {

void PayPc::Register() {
    Extend::SingletonInterfaceExtend::Register<PayBase>("Qs.PayPc", [] { return std::make_unique<PayPc>(); });
}

bool PayPc::IsSupportExit() {
    return DesktopSdk::config().supportExit;
}

} // namespace Qs
