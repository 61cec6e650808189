// The cash layer's part of the run report: the balance at exit and the tiers paid out in this
// run. While the cash layer is off the balance reads 0 (nothing of it is in play) and no tier
// can have been paid out.
#pragma once

#include <nlohmann/json.hpp>

namespace app {

class CashReport {
public:
    CashReport() = delete;

    // cashTotal (yuan, to the fen, rounded down as the balance is kept) and withdrawals
    // ([{"type", "amount"}] in the order of the payouts, amounts in yuan to the fen).
    [[nodiscard]] static nlohmann::json Report();
};

} // namespace app
