/*
 * Answers every channel and device query straight from the DesktopSdk configuration, keeping no
 * state of its own.
 */
#include "game/sdk/pc/CorePc.h"

#include "game/sdk/DesktopSdk.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {

void CorePc::Register() {
    // The registry receives a factory under this name, not a finished object.
    Extend::SingletonInterfaceExtend::Register<CoreBase>("Qs.CorePc",
                                                         [] { return std::make_unique<CorePc>(); });
}

// Like the getters below, reads the configuration at each call and returns a copy.
std::string CorePc::GetChannel() {
    return DesktopSdk::config().channel;
}
std::string CorePc::GetPrjid() {
    return DesktopSdk::config().projectId;
}
std::string CorePc::GetAppid() {
    return DesktopSdk::config().appId;
}
std::string CorePc::GetImei() {
    return DesktopSdk::config().imei;
}
std::string CorePc::GetLsn() {
    return DesktopSdk::config().lsn;
}
std::string CorePc::GetPackageName() {
    return DesktopSdk::config().packageName;
}
std::string CorePc::GetRedPacketSwitch() {
    return DesktopSdk::config().redPacketSwitch;
}

} // namespace Qs
