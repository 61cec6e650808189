// One shop item. Read into the tables; no screen of the game shows it.
#pragma once

#include "game/config/DOWithNameDesc.h"
#include "game/player/LargeNum.h"

#include <optional>
#include <string>

namespace Tankorb {

struct DOShop : DOWithNameDesc {
    int id = 0;
    float rmb = 0.0f;    // price in yuan
    float dollar = 0.0f; // price in US dollars
    float gems = 0.0f;
    std::string coins = "0"; // a big-number text
    int remove_ad = 0;       // > 0: the purchase removes advertisements
    int war_machine = 0;

    // `coins` parsed on first use; later changes of `coins` are not seen.
    [[nodiscard]] const LargeNum& golds() const;

private:
    mutable std::optional<LargeNum> _gold;
};

} // namespace Tankorb
