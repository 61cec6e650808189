// The desktop implementation of analytics: events go nowhere (TJUtils has logged them).
#pragma once

#include "game/sdk/TjBase.h"

namespace Qs {

class TjPc : public TjBase {
public:
    TjPc() = default;

    // Enters "Qs.TjPc" in the registry of SingletonInterfaceExtend.
    static void Register();
};

} // namespace Qs
