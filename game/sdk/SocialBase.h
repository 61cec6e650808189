// The platform side of the messaging-app login (SocialManager). Results come back as the
// messages "LoginCallBack" and "GetUserInfoCallBack" to the manager's object.
// The base methods do nothing and answer false, zero or "" (the stub answers); the Android
// implementation calls the SDK's Java methods, the desktop one answers from DesktopSdk.
#pragma once

#include <string>
#include <string_view>

namespace Qs {

class SocialBase {
public:
    virtual ~SocialBase();
    SocialBase(const SocialBase&) = delete;
    SocialBase& operator=(const SocialBase&) = delete;

    // type 1 = the messaging app.
    virtual void Login(int type);
    virtual void GetUserInfo(int type);

protected:
    SocialBase() = default;
};

} // namespace Qs
