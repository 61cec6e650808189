/*
 * Starts login and user-record requests in Java. Neither method returns a result: the outcome
 * reaches SocialManager as a message, through its onMessage().
 */
#include "game/sdk/android/SocialAndroid.h"

#include "game/sdk/AndroidBridge.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {
namespace {
AndroidBridge& bridge() {
    return AndroidBridge::Instance();
}
} // namespace

void SocialAndroid::Register() {
    Extend::SingletonInterfaceExtend::Register<SocialBase>("Qs.SocialAndroid",
                                                           [] { return std::make_unique<SocialAndroid>(); });
}

void SocialAndroid::Login(int type) {
    // The type goes to Java unchanged, with no range check here.
    bridge().CallFun("login", {type});
}
void SocialAndroid::GetUserInfo(int type) {
    bridge().CallFun("getUserInfo", {type});
}

} // namespace Qs
