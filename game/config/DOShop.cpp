/*
 * Parses the item's coin text once and keeps the result.
 */
#include "game/config/DOShop.h"

namespace Tankorb {

const LargeNum& DOShop::golds() const {
    if (!_gold)
        _gold.emplace(coins);
    return *_gold;
}

} // namespace Tankorb
