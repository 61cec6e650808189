// The platform side of device and channel information and web pages (CoreManager).
// The base methods do nothing and answer false, zero or "" (the stub answers); the Android
// implementation calls the SDK's Java methods, the desktop one answers from DesktopSdk.
#pragma once

#include <string>
#include <string_view>

namespace Qs {

class CoreBase {
public:
    virtual ~CoreBase();
    CoreBase(const CoreBase&) = delete;
    CoreBase& operator=(const CoreBase&) = delete;

    [[nodiscard]] virtual std::string GetChannel();
    [[nodiscard]] virtual std::string GetPrjid();
    [[nodiscard]] virtual std::string GetAppid();
    [[nodiscard]] virtual std::string GetImei();
    [[nodiscard]] virtual std::string GetLsn();
    [[nodiscard]] virtual std::string GetPackageName();
    [[nodiscard]] virtual std::string GetRedPacketSwitch();
    virtual void OpenPrivacyPolicy();
    virtual void OpenFeedback();
    virtual void OpenUserAgreementByWeb();
    virtual void OpenActivityWeb(std::string_view url, std::string_view title);

protected:
    CoreBase() = default;
};

} // namespace Qs
