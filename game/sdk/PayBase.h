// The platform side of the payment area as far as the game uses it: the SDK's own exit dialog
// (PayManager).
// The base methods do nothing and answer false, zero or "" (the stub answers); the Android
// implementation calls the SDK's Java methods, the desktop one answers from DesktopSdk.
#pragma once

#include <string>
#include <string_view>

namespace Qs {

class PayBase {
public:
    virtual ~PayBase();
    PayBase(const PayBase&) = delete;
    PayBase& operator=(const PayBase&) = delete;

    [[nodiscard]] virtual bool IsSupportExit();
    virtual void OpenExitGame();

protected:
    PayBase() = default;
};

} // namespace Qs
