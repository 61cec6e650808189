// The Android implementation of device and channel information and web pages.
// Each operation calls one Java method of the running activity through AndroidBridge
// (made on the first call).
#pragma once

#include "game/sdk/CoreBase.h"

namespace Qs {

class CoreAndroid : public CoreBase {
public:
    CoreAndroid() = default;

    // Enters "Qs.CoreAndroid" in the registry of SingletonInterfaceExtend.
    static void Register();

    [[nodiscard]] std::string GetChannel() override;
    [[nodiscard]] std::string GetPrjid() override;
    [[nodiscard]] std::string GetAppid() override;
    [[nodiscard]] std::string GetImei() override;
    [[nodiscard]] std::string GetLsn() override;
    [[nodiscard]] std::string GetPackageName() override;
    [[nodiscard]] std::string GetRedPacketSwitch() override;
    void OpenPrivacyPolicy() override;
    void OpenFeedback() override;
    void OpenUserAgreementByWeb() override;
    void OpenActivityWeb(std::string_view url, std::string_view title) override;
};

} // namespace Qs
