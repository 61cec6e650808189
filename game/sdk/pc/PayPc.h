// The desktop implementation of the SDK's exit dialog: "supportExit" of the file; the dialog
// itself does not exist on the desktop.
#pragma once

#include "game/sdk/PayBase.h"

namespace Qs {

class PayPc : public PayBase {
public:
    PayPc() = default;

    // Enters "Qs.PayPc" in the registry of SingletonInterfaceExtend.
    static void Register();

    [[nodiscard]] bool IsSupportExit() override;
};

} // namespace Qs
