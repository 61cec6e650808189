// The Android implementation of the messaging-app login; the SDK answers with the messages
// "LoginCallBack" and "GetUserInfoCallBack" to the object "SocialManager".
// Each operation calls one Java method of the running activity through AndroidBridge
// (made on the first call).
#pragma once

#include "game/sdk/SocialBase.h"

namespace Qs {

class SocialAndroid : public SocialBase {
public:
    SocialAndroid() = default;

    // Enters "Qs.SocialAndroid" in the registry of SingletonInterfaceExtend.
    static void Register();

    void Login(int type) override;
    void GetUserInfo(int type) override;
};

} // namespace Qs
