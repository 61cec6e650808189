// The desktop implementation of the messaging-app login: the file's "login" answers
// "LoginCallBack", its "userInfo" and "userInfoResult" answer "GetUserInfoCallBack", each as a
// message to "SocialManager" that arrives on the next frame, as a device's answer would.
#pragma once

#include "game/sdk/SocialBase.h"

namespace Qs {

class SocialPc : public SocialBase {
public:
    SocialPc() = default;

    // Enters "Qs.SocialPc" in the registry of SingletonInterfaceExtend.
    static void Register();

    void Login(int type) override;
    void GetUserInfo(int type) override;
};

} // namespace Qs
