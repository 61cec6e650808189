// One random source of cash (normal level, endless chapter, endless record, new tank): its
// running total and its bands, copied in table order from the configuration's DOCashRange rows
// whose id equals typeId. A draw credits nothing; the caller credits the value when the player
// opens the packet.
#pragma once

#include "game/cash/CashRange.h"

#include <vector>

namespace Tankorb {

class PlayerCashPoint;

class CashRandom {
public:
    // `owner` is the cash-point model whose canGetCash gates the draws; it owns this source and
    // outlives it. The bands are copied at once if the configuration is loaded.
    CashRandom(PlayerCashPoint& owner, int typeId);
    CashRandom(const CashRandom&) = delete;
    CashRandom& operator=(const CashRandom&) = delete;

    // Whether a draw is possible: the owner can take cash and a band holds gotTotal.
    [[nodiscard]] bool haveNext();
    // A draw of whole fen between the band's bounds, in yuan; 0 when haveNext() is false.
    [[nodiscard]] float GetNext();

    int typeId = 0;
    float gotTotal = 0.0f; // yuan credited from this source so far
    std::vector<CashRange> ranges;

private:
    // Fills `ranges` from the configuration while it is empty.
    void fillRanges();
    // The first band, in list order, holding gotTotal; nullptr if none or the owner can take no
    // cash.
    const CashRange* currentRange();

    PlayerCashPoint& owner_;
};

} // namespace Tankorb
