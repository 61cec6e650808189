/*
 * Hands HongbaoGoldWin the points, a video placement and an empty close callback.
 */
#include "game/cash/HongbaoLabTaskWin.h"

#include "game/ads/AdNames.h"

#include <string>

namespace Tankorb {

HongbaoLabTaskWin::HongbaoLabTaskWin(int amount_)
    : HongbaoGoldWin(amount_, std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK), {}) {}

} // namespace Tankorb
