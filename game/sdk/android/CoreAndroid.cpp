/*
 * Reads device and channel strings from Java and opens the SDK's pages, one AndroidBridge call per
 * method. The class keeps no copy of an answer, so each getter goes through the bridge again. The
 * template argument of CallFun names the type expected back.
 */
#include "game/sdk/android/CoreAndroid.h"

#include "game/sdk/AndroidBridge.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {
namespace {
AndroidBridge& bridge() {
    return AndroidBridge::Instance();
}
} // namespace

void CoreAndroid::Register() {
    // Found for the tag "Core" while a Java VM is installed, since FullName() then gives
    // "Qs.CoreAndroid".
    Extend::SingletonInterfaceExtend::Register<CoreBase>("Qs.CoreAndroid",
                                                         [] { return std::make_unique<CoreAndroid>(); });
}

std::string CoreAndroid::GetChannel() {
    return bridge().CallFun<std::string>("getChannel");
}
std::string CoreAndroid::GetPrjid() {
    return bridge().CallFun<std::string>("getPrjid");
}
std::string CoreAndroid::GetAppid() {
    return bridge().CallFun<std::string>("getAppid");
}
std::string CoreAndroid::GetImei() {
    return bridge().CallFun<std::string>("getImei");
}
std::string CoreAndroid::GetLsn() {
    return bridge().CallFun<std::string>("getLsn");
}
// The Java name here is "getPkgName"; the other getters use their C++ name with a small first
// letter.
std::string CoreAndroid::GetPackageName() {
    return bridge().CallFun<std::string>("getPkgName");
}
std::string CoreAndroid::GetRedPacketSwitch() {
    return bridge().CallFun<std::string>("getRedPacketSwitch");
}
void CoreAndroid::OpenPrivacyPolicy() {
    bridge().CallFun("openPrivacyPolicy");
}
void CoreAndroid::OpenFeedback() {
    bridge().CallFun("openFeedback");
}
void CoreAndroid::OpenUserAgreementByWeb() {
    bridge().CallFun("openUserAgreementByWeb");
}

void CoreAndroid::OpenActivityWeb(std::string_view url, std::string_view title) {
    bridge().CallFun("openActivityWeb", {std::string(url), std::string(title)});
}

} // namespace Qs
