// The desktop implementation of device and channel information: the texts of the file (or
// --channel); web pages do not open on the desktop.
#pragma once

#include "game/sdk/CoreBase.h"

namespace Qs {

class CorePc : public CoreBase {
public:
    CorePc() = default;

    // Enters "Qs.CorePc" in the registry of SingletonInterfaceExtend.
    static void Register();

    [[nodiscard]] std::string GetChannel() override;
    [[nodiscard]] std::string GetPrjid() override;
    [[nodiscard]] std::string GetAppid() override;
    [[nodiscard]] std::string GetImei() override;
    [[nodiscard]] std::string GetLsn() override;
    [[nodiscard]] std::string GetPackageName() override;
    [[nodiscard]] std::string GetRedPacketSwitch() override;
};

} // namespace Qs
