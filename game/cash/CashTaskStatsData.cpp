/*
 * Saves and restores the stored task counters, and answers the live measures straight from the
 * player models. The live measures are not written to the JSON, so they can't drift from their
 * source. Loading passes each counter through one tolerant helper, so a bad member costs only its
 * own value.
 */
#include "game/cash/CashTaskStatsData.h"

#include "game/player/PlayerData.h"
#include "game/player/PlayerModeEndless.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Tankorb {

namespace {
// A stored counter: a whole number that fits an int32, else 0. A hand-edited or damaged save
// must not throw out of the model's load.
int32_t counter(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    // A number written with a fraction, such as 3.0, is held as floating point and so also gives
    // 0.
    if (it == object.end() || !it->is_number_integer())
        return 0;
    // Fetched as 64 bits so the range test sees the value before narrowing: 2147483648 gives 0
    // instead of wrapping to a negative count.
    const auto value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}
} // namespace

int32_t CashTaskStatsData::unlock_tank() {
    return PlayerData::me().unlockTankId;
}

int32_t CashTaskStatsData::user_level() {
    return PlayerData::me().level();
}

int32_t CashTaskStatsData::stage() {
    return PlayerData::me().finishChapter;
}

int32_t CashTaskStatsData::stage_endless() {
    return PlayerModeEndless::inst().chapterScore();
}

nlohmann::json CashTaskStatsData::ToJson() const {
    // These keys must match the ones FromJson looks up; a name changed on one side only would load
    // as 0.
    return nlohmann::json{{"sign", sign},           {"airdrop", airdrop},
                          {"stage_tz", stage_tz},   {"buffer_zengyi", buffer_zengyi},
                          {"choujiang", choujiang}, {"skill_hole", skill_hole}};
}

CashTaskStatsData CashTaskStatsData::FromJson(const nlohmann::json& value) {
    CashTaskStatsData stats;
    if (!value.is_object())
        return stats;
    stats.sign = counter(value, "sign");
    stats.airdrop = counter(value, "airdrop");
    stats.stage_tz = counter(value, "stage_tz");
    stats.buffer_zengyi = counter(value, "buffer_zengyi");
    stats.choujiang = counter(value, "choujiang");
    stats.skill_hole = counter(value, "skill_hole");
    return stats;
}

} // namespace Tankorb
