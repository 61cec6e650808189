// The counters of the cash tasks that no other model keeps, stored as one JSON object under
// "cash_task_stats", and the measures read live from the player models.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace Tankorb {

class CashTaskStatsData {
public:
    // Stored counters (start at 0).
    int32_t sign = 0;          // daily sign-ins
    int32_t airdrop = 0;       // stored, never increased
    int32_t stage_tz = 0;      // finished challenge-mode runs
    int32_t buffer_zengyi = 0; // stored, never increased
    int32_t choujiang = 0;     // stored, never increased
    int32_t skill_hole = 0;    // shots with the hole skill

    // Live measures of the player models.
    [[nodiscard]] static int32_t unlock_tank();   // highest unlocked tank id
    [[nodiscard]] static int32_t user_level();    // the player's level
    [[nodiscard]] static int32_t stage();         // finished chapters
    [[nodiscard]] static int32_t stage_endless(); // the endless mode's best score

    // The six counters under their own names.
    [[nodiscard]] nlohmann::json ToJson() const;
    // Reads the counters from an object; a missing member, a member that is not a whole number
    // in range, or a value that is not an object leaves that counter at 0.
    [[nodiscard]] static CashTaskStatsData FromJson(const nlohmann::json& value);
};

} // namespace Tankorb
