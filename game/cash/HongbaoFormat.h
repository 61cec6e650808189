// How the red-packet windows write amounts of money: the packet's value with two decimals and a
// smaller unit ("1.08[size=30]元[/size]", "1.08[size=35]USD[/size]"), the opened packet's value and
// balance with at most two decimals ("1.5元", "12"), and the format strings of the game strings
// filled with such numbers.
#pragma once

#include <string>
#include <string_view>

namespace Tankorb {

class HongbaoFormat {
public:
    HongbaoFormat() = delete;

    // "{0:F2}": two decimals, rounded half away from zero ("0.50", "12.34").
    [[nodiscard]] static std::string F2(float yuan);
    // "{0:0.##}": at most two decimals, trailing zeros and a bare point dropped ("1.5", "12").
    [[nodiscard]] static std::string UpTo2(float yuan);
    // The closed packet's value once opened: F2 + "[size=30]元[/size]".
    [[nodiscard]] static std::string PacketYuan(float yuan);
    // The overseas packet's value and balance: F2 + "[size=35]USD[/size]".
    [[nodiscard]] static std::string PacketUsd(float usd);
    // The game string `key` with {0} = `value`; the bare string when it does not format (a bad
    // translation must not break a window).
    [[nodiscard]] static std::string Fill(std::string_view key, const std::string& value);
};

} // namespace Tankorb
