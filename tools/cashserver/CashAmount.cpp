/*
 * Converts money between whole fen and yuan, as text one way and from a double the other.
 */
#include "tools/cashserver/CashAmount.h"

#include <cmath>
#include <limits>

namespace cashserver {

std::string CashAmount::yuanText(int64_t fen) {
    std::string sign;
    uint64_t magnitude = static_cast<uint64_t>(fen);
    if (fen < 0) {
        sign = "-";
        // Unsigned negation wraps, so even the lowest int64_t gets its right magnitude.
        magnitude = 0 - magnitude;
    }
    std::string text = sign + std::to_string(magnitude / 100);
    const uint64_t cents = magnitude % 100;
    // 1000 gives "10", 1050 "10.5" and 1005 "10.05".
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) {
            text += static_cast<char>('0' + cents % 10);
        }
    }
    return text;
}

std::optional<int64_t> CashAmount::fenOfYuan(double yuan) {
    if (!std::isfinite(yuan)) {
        return std::nullopt;
    }
    const double fen = yuan * 100.0;
    const double whole = std::round(fen);
    // The tolerance absorbs binary rounding, as in 0.29 * 100, while 0.125 yuan (12.5 fen) is
    // refused.
    if (std::fabs(fen - whole) > 1e-6 || whole > std::numeric_limits<int32_t>::max() ||
        whole < std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int64_t>(whole);
}

} // namespace cashserver
