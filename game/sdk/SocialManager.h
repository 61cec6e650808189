// The messaging-app login manager (the behaviour on the scene object "SocialManager"). Each
// request keeps its callback in a single slot (a later request replaces a pending one) until the
// SDK answers with "LoginCallBack" ("true" or anything else) or "GetUserInfoCallBack"
// (user record text, "#", then "true" or anything else).
#pragma once

#include "game/sdk/SocialBase.h"
#include "game/sdk/extend/MonoSingleton.h"

#include <functional>
#include <string>
#include <string_view>

namespace Qs {

class SocialManager : public Extend::MonoSingleton<SocialManager, SocialBase> {
public:
    using LoginCallback = std::function<void(bool)>;
    // (succeeded, user record text)
    using UserInfoCallback = std::function<void(bool, const std::string&)>;

    void Login(int type, LoginCallback callFun);
    void GetUserInfo(int type, UserInfoCallback callFun);

    [[nodiscard]] bool HasPendingLogin() const { return static_cast<bool>(loginCallFun); }
    [[nodiscard]] bool HasPendingUserInfo() const { return static_cast<bool>(getUserInfoCallFun); }

    // --- results from the SDK ---
    void LoginCallBack(std::string_view result);
    // Split at the last "#", so a record that holds "#" itself stays whole. A message without
    // "#" is a failure carrying the whole text.
    void GetUserInfoCallBack(std::string_view result);
    bool onMessage(std::string_view method, std::string_view arg) override;

private:
    LoginCallback loginCallFun;
    UserInfoCallback getUserInfoCallFun;
};

} // namespace Qs
