/*
 * Answers each request at once from the DesktopSdk configuration by posting an engine message, so
 * the reply reaches the social manager through its callbacks and not as a return value.
 */
#include "game/sdk/pc/SocialPc.h"

#include "engine/runtime/Engine.h"
#include "game/sdk/DesktopSdk.h"
#include "game/sdk/SocialManager.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {

void SocialPc::Register() {
    Extend::SingletonInterfaceExtend::Register<SocialBase>("Qs.SocialPc",
                                                           [] { return std::make_unique<SocialPc>(); });
}

void SocialPc::Login(int) {
    engine::Engine::get().sendMessage(SocialManager::ClassName(), "LoginCallBack",
                                      DesktopSdk::config().login ? "true" : "false");
}

// With userInfo "abc" and a true userInfoResult the message is "abc#true"; the argument is
// ignored.
void SocialPc::GetUserInfo(int) {
    const DesktopSdk::Config& config = DesktopSdk::config();
    engine::Engine::get().sendMessage(SocialManager::ClassName(), "GetUserInfoCallBack",
                                      config.userInfo + (config.userInfoResult ? "#true" : "#false"));
}

} // namespace Qs
