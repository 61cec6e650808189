// Money of the cash server: whole fen (1/100 yuan) everywhere inside, yuan only at the edges (the
// tiers file, the tier amounts of the configuration answer, the amount text of a withdrawal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cashserver {

class CashAmount {
public:
    CashAmount() = delete;

    // The shortest decimal text of fen / 100 yuan, '.' as decimal point: 3000 -> "30",
    // 30 -> "0.3", 5 -> "0.05", 3050 -> "30.5". This is the form in which the game sends the
    // amount of a withdrawal, so a tier is matched by comparing texts.
    [[nodiscard]] static std::string yuanText(int64_t fen);
    // Whole fen of an amount in yuan; empty when it is not a whole number of fen (within a
    // millionth of a fen, which absorbs the binary error of values like 0.3), not finite, or out of
    // the int32 range of the wire.
    [[nodiscard]] static std::optional<int64_t> fenOfYuan(double yuan);
};

} // namespace cashserver
