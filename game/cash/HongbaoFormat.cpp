/*
 * Turns money amounts into the texts of the packet windows. F2 does the rounding and the other
 * amount writers build on its text; Fill puts a finished text into a game string.
 */
#include "game/cash/HongbaoFormat.h"

#include "engine/core/Log.h"
#include "game/i18n/GameStrings.h"

#include <cmath>
#include <fmt/format.h>

namespace Tankorb {

std::string HongbaoFormat::F2(float yuan) {
    // Round on the whole number of hundredths so that 0.125 shows 0.13 as .NET's F2 does, and
    // float noise (1.07999998) does not print as 1.07.
    const double hundredths = std::round(static_cast<double>(yuan) * 100.0);
    return fmt::format("{:.2f}", hundredths / 100.0);
}

std::string HongbaoFormat::UpTo2(float yuan) {
    // "1.50" becomes "1.5"; "12.00" loses its zeros, then the point, and gives "12". The zeros of
    // "100.00" before the point survive because the loop stops at the point.
    std::string s = F2(yuan);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.001 rounds to "-0.00" and is stripped to "-0".
    if (s == "-0")
        s = "0";
    return s;
}

std::string HongbaoFormat::PacketYuan(float yuan) {
    return F2(yuan) + "[size=30]元[/size]";
}

std::string HongbaoFormat::PacketUsd(float usd) {
    return F2(usd) + "[size=35]USD[/size]";
}

std::string HongbaoFormat::Fill(std::string_view key, const std::string& value) {
    const std::string pattern = GameStrings::Get(key);
    try {
        return fmt::format(fmt::runtime(pattern), value);
    } catch (const fmt::format_error& e) {
        engine::logf("{} does not format: {}", key, e.what());
        return pattern;
    }
}

} // namespace Tankorb
