// Small helpers several screens share.
#pragma once

#include <functional>

namespace Tankorb {

class FuncUtils {
public:
    FuncUtils() = delete;

    // Below `needLevel` (the player's user level): shows the floating tip "fmtNeedUserLevel"
    // formatted with the level, then calls onNo if given. Otherwise calls onYes if given.
    static void CheckIsOpenByUserLevel(int needLevel, const std::function<void()>& onYes = {},
                                       const std::function<void()>& onNo = {});
};

} // namespace Tankorb
