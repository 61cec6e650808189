/*
 * Converts the claimed flags to and from their saved JSON form, where position alone tells which
 * task a flag belongs to.
 */
#include "game/cash/CashTaskGotsData.h"

#include <nlohmann/json.hpp>

namespace Tankorb {

nlohmann::json CashTaskGotsData::ToJson() const {
    nlohmann::json flags = nlohmann::json::array();
    for (bool got : gots)
        flags.push_back(got);
    return nlohmann::json{{"gots", flags}};
}

CashTaskGotsData CashTaskGotsData::FromJson(const nlohmann::json& value) {
    CashTaskGotsData data;
    if (!value.is_object())
        return data;
    const auto it = value.find("gots");
    if (it == value.end() || !it->is_array())
        return data;
    // A bad entry becomes false instead of being skipped, which would shift the later flags to
    // other tasks: [true, 1, true] gives true, false, true.
    for (const nlohmann::json& flag : *it)
        data.gots.push_back(flag.is_boolean() && flag.get<bool>());
    return data;
}

} // namespace Tankorb
