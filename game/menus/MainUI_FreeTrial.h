// The main screen's offer of a free trial before a normal battle. The result windows ask for it:
// a failed battle asks for a shell kind, a passed one for a fortress; the main screen reads and
// clears the flags when it checks.
//
//   MainUI_FreeTrial::CheckTrial([] { startTheBattle(); });   // now, or when the offer closes
#pragma once

#include <functional>

namespace Tankorb {

class MainUI_FreeTrial {
public:
    using Callback = std::function<void()>;

    static inline bool needCheckFreeAmmo = false;
    static inline bool needCheckFreeLvCheng = false;
    static constexpr float RATE_FREE_AMMO = 0.33f;
    static constexpr float RATE_FREE_LVCHENG = 0.25f;

    // Past the new player's chapters, offers at most one trial (a shell kind first, then a
    // fortress); the window that opens runs `callback` when it closes. Without an offer both
    // flags are cleared and `callback` runs at once.
    static void CheckTrial(Callback callback);
    // The shell offer: the flag (cleared here), no tutorial overlay, a draw <= RATE_FREE_AMMO
    // and a locked kind; then a random locked kind opens in the free-shell window with
    // `callback`. True when it opened.
    static bool CheckFreeAmmo(const Callback& callback);
    // The fortress offer: the flag (cleared here), no tutorial overlay, no fortress lent by a
    // video, a draw <= RATE_FREE_LVCHENG and a locked fortress; then a random locked one opens in
    // the free-fortress window with `callback`. True when it opened.
    static bool CheckFreeLvCheng(const Callback& callback);
};

} // namespace Tankorb
