// The device and channel information manager (the behaviour on the scene object
// "CoreManager"): ids, channel and switches of the SDK, and the SDK's web pages. Without a
// platform implementation every text is "".
#pragma once

#include "game/sdk/CoreBase.h"
#include "game/sdk/extend/MonoSingleton.h"

#include <string>
#include <string_view>

namespace Qs {

class CoreManager : public Extend::MonoSingleton<CoreManager, CoreBase> {
public:
    [[nodiscard]] std::string GetChannel();
    [[nodiscard]] std::string GetPrjid();
    [[nodiscard]] std::string GetAppid();
    [[nodiscard]] std::string GetImei();
    [[nodiscard]] std::string GetLsn();
    [[nodiscard]] std::string GetPackageName();
    [[nodiscard]] std::string GetRedPacketSwitch();
    void OpenPrivacyPolicy();
    void OpenFeedback();
    void OpenUserAgreementByWeb();
    void OpenActivityWeb(std::string_view url, std::string_view title);
};

} // namespace Qs
