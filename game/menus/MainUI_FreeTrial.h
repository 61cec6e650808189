// The main screen's offer of a free trial before a normal battle. The result windows ask for it:
// a failed battle asks for a shell kind, a passed one for a fortress; the main screen reads and
// clears the flags when it checks.
#pragma once

namespace Tankorb {

class MainUI_FreeTrial {
public:
    static inline bool needCheckFreeAmmo = false;
    static inline bool needCheckFreeLvCheng = false;
    static constexpr float RATE_FREE_AMMO = 0.33f;
    static constexpr float RATE_FREE_LVCHENG = 0.25f;
};

} // namespace Tankorb
