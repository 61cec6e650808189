#include "game/cash/CashRandom.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"

#include <cmath>

namespace Tankorb {

CashRandom::CashRandom(PlayerCashPoint& owner, int id) : typeId(id), owner_(owner) {
    fillRanges();
}

void CashRandom::fillRanges() {
    if (!ranges.empty() || !DataConfig::isLoaded())
        return;
    for (const DOCashRange& row : DataConfig::GetCashRangesOf(typeId))
        ranges.emplace_back(row);
}

const CashRange* CashRandom::currentRange() {
    if (!owner_.canGetCash(0.0f))
        return nullptr;
    fillRanges();
    for (const CashRange& range : ranges) {
        if (range.Contains(gotTotal))
            return &range;
    }
    return nullptr;
}

bool CashRandom::haveNext() {
    return currentRange() != nullptr;
}

float CashRandom::GetNext() {
    const CashRange* range = currentRange();
    if (range == nullptr)
        return 0.0f;
    // Whole fen from floor(random1 x 100) to floor(random2 x 100) inclusive; the engine's integer
    // range excludes its upper bound and answers the lower one when the bounds are not ordered.
    const int low = static_cast<int>(std::floor(range->random1 * 100.0f));
    const int high = static_cast<int>(std::floor(range->random2 * 100.0f + 1.0f));
    const int fen = engine::Engine::get().random().range(low, high);
    const float yuan = static_cast<float>(fen) / 100.0f;
    engine::logf("Type:{} 已获得{}, 配置 {}-{}, Rand {}-{}, 得到值 {}", typeId, gotTotal, range->got1,
                 range->got2, low, high, yuan);
    return yuan;
}

} // namespace Tankorb
