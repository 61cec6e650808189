// The Android implementation of the SDK's exit dialog.
// Each operation calls one Java method of the running activity through AndroidBridge
// (made on the first call).
#pragma once

#include "game/sdk/PayBase.h"

namespace Qs {

class PayAndroid : public PayBase {
public:
    PayAndroid() = default;

    // Enters "Qs.PayAndroid" in the registry of SingletonInterfaceExtend.
    static void Register();

    [[nodiscard]] bool IsSupportExit() override;
    void OpenExitGame() override;
};

} // namespace Qs
