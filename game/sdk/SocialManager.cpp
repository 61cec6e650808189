/*
 * Forwards login and user-record requests to the platform implementation and hands the answer to
 * the callback stored for it. Answers come in through onMessage(), which picks the handler by
 * method name. An answer that finds its slot empty is dropped.
 */
#include "game/sdk/SocialManager.h"

#include <utility>

namespace Qs {

void SocialManager::Login(int type, LoginCallback callFun) {
    // Stored before the call, so an answer arriving during Login() already finds its callback.
    // Without an implementation the callback stays pending.
    loginCallFun = std::move(callFun);
    if (mInterface)
        mInterface->Login(type);
}

void SocialManager::GetUserInfo(int type, UserInfoCallback callFun) {
    getUserInfoCallFun = std::move(callFun);
    if (mInterface)
        mInterface->GetUserInfo(type);
}

// Each slot is emptied before its callback runs, so the callback may start a new request.
void SocialManager::LoginCallBack(std::string_view result) {
    if (!loginCallFun)
        return;
    LoginCallback callback = std::exchange(loginCallFun, nullptr);
    callback(result == "true");
}

void SocialManager::GetUserInfoCallBack(std::string_view result) {
    if (!getUserInfoCallFun)
        return;
    UserInfoCallback callback = std::exchange(getUserInfoCallFun, nullptr);
    // In "a#b#true" the last "#" is at index 3, so the record is "a#b" and the request succeeded.
    const auto hash = result.rfind('#');
    if (hash == std::string_view::npos) {
        callback(false, std::string(result));
        return;
    }
    callback(result.substr(hash + 1) == "true", std::string(result.substr(0, hash)));
}

bool SocialManager::onMessage(std::string_view method, std::string_view arg) {
    if (method == "LoginCallBack") {
        LoginCallBack(arg);
        return true;
    }
    if (method == "GetUserInfoCallBack") {
        GetUserInfoCallBack(arg);
        return true;
    }
    return false;
}

} // namespace Qs
