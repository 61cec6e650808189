// The tables the game cannot run without, checked on the parsed text before anything of it is
// kept: a table missing, empty or short of what the game reads is a configuration error naming
// the file, like a syntax error. Tables that may be empty (fixed chapter plans, constants, shop
// items, cash bands and cash tasks) are not checked here.
#pragma once

#include "game/config/ConfigError.h"
#include "game/config/ConfigTables.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace Tankorb {

class RequiredTables {
public:
    RequiredTables() = delete;

    // The challenge run draws this many distinct chapters of the hardest difficulty.
    static constexpr int CHALLENGE_CHAPTERS = 20;
    static constexpr int CHALLENGE_DIFFICULTY = 5;
    // The difficulty sets the endless run draws from as it goes on; each needs a chapter.
    static inline const std::array<std::vector<int>, 4> ENDLESS_DIFFICULTY_SETS{
        std::vector<int>{1}, std::vector<int>{2}, std::vector<int>{3}, std::vector<int>{4, 5}};

    // The first rule the tables break, as "<source>: /<table>: <what>"; nothing when they are
    // complete. Rows with duplicate keys are the loader's to report.
    [[nodiscard]] static std::optional<ConfigError> Check(const ConfigTables& tables,
                                                          std::string_view source);
};

} // namespace Tankorb
