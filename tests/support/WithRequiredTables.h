// For tests whose configuration text holds only the tables they are about but is loaded the way
// the game loads its resource (which refuses a text without the tables the game cannot run
// without): the text with those tables completed by small filler rows.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// `fixture` (a JSON object of tables) with every required table that is missing or empty given
// one row, chapters added (after the highest id) until every difficulty has one and the hardest
// has twenty, and a task for each lab-task key that has none, with a target no play reaches so
// that the key counts as it would without a task. Tables the fixture fills are otherwise kept
// as they are. Throws nlohmann::json::parse_error on a malformed fixture.
[[nodiscard]] std::string withRequiredTables(std::string_view fixture);

} // namespace testsupport
