/*
 * Runs a fixed chain of checks over the parsed tables and stops at the first that fails. Each
 * helper answers nothing when its rule holds, otherwise an error built by tableError, so the
 * messages share one form. Check puts the test that a table has rows ahead of the test of what
 * those rows contain.
 */
#include "game/config/RequiredTables.h"

#include "game/player/PlayerLabTask.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <set>
#include <string>

namespace Tankorb {
namespace {

ConfigError tableError(std::string_view source, std::string_view table, std::string_view what) {
    return ConfigError{fmt::format("{}: /{}: {}", source, table, what)};
}

template <typename Record>
std::optional<ConfigError> nonEmpty(const std::vector<Record>& rows, std::string_view source,
                                    std::string_view table) {
    if (rows.empty())
        return tableError(source, table, "the table is missing or empty; the game cannot run without it");
    return std::nullopt;
}

// The player level runs from 1 to the number of rows and every level reads its own row.
std::optional<ConfigError> levelRows(const std::vector<DOPlayerLevel>& levels, std::string_view source) {
    // As many distinct levels as rows are needed, so a duplicate or an out-of-range level always
    // leaves a gap: rows 1, 2, 2 give a count of 3 and level 3 is reported.
    std::set<int> present;
    for (const DOPlayerLevel& row : levels)
        present.insert(row.user_level);
    // Counts the rows, not the set: with the set's size, rows 1, 2, 2 would pass as levels 1 to 2.
    const int count = static_cast<int>(levels.size());
    for (int level = 1; level <= count; ++level) {
        if (!present.count(level))
            return tableError(
                source, "levels",
                fmt::format("no row for user_level {} (the rows must be the levels 1 to {})", level, count));
    }
    return std::nullopt;
}

std::optional<ConfigError> chapterDifficulties(const std::vector<DOChapter>& chapters,
                                               std::string_view source) {
    // Counts rows whose hard_level is any of the given values; one row counts once.
    auto countOf = [&](const std::vector<int>& difficulties) {
        return std::count_if(chapters.begin(), chapters.end(), [&](const DOChapter& c) {
            return std::find(difficulties.begin(), difficulties.end(), c.hard_level) != difficulties.end();
        });
    };
    const auto hardest = countOf({RequiredTables::CHALLENGE_DIFFICULTY});
    if (hardest < RequiredTables::CHALLENGE_CHAPTERS)
        return tableError(source, "chapters",
                          fmt::format("{} chapters of hard_level {}, the challenge run needs at least {}",
                                      hardest, RequiredTables::CHALLENGE_DIFFICULTY,
                                      RequiredTables::CHALLENGE_CHAPTERS));
    for (const std::vector<int>& set : RequiredTables::ENDLESS_DIFFICULTY_SETS) {
        // One chapter of any difficulty in the set is enough. The set {4, 5} is already met here,
        // since the check above found at least 20 chapters of difficulty 5.
        if (countOf(set) == 0)
            return tableError(source, "chapters",
                              fmt::format("no chapter of hard_level {}, which the endless run draws from",
                                          fmt::join(set, " or ")));
    }
    return std::nullopt;
}

// The task list shows every task key, so each needs its row.
std::optional<ConfigError> labTaskKeys(const std::vector<DOLabTask>& tasks, std::string_view source) {
    // Tasks with other keys are ignored; the first key without a row is the one reported.
    for (std::string_view key : PlayerLabTask::keys) {
        const bool present =
            std::any_of(tasks.begin(), tasks.end(), [&](const DOLabTask& t) { return t.key == key; });
        if (!present)
            return tableError(source, "lab_tasks", fmt::format("no task with key \"{}\"", key));
    }
    return std::nullopt;
}

} // namespace

std::optional<ConfigError> RequiredTables::Check(const ConfigTables& t, std::string_view source) {
    // Each assignment is tested as a bool and || stops at the first error, which stays in e; when
    // all pass, the last one leaves e empty. levelRows accepts an empty table, as its loop then
    // never runs, so nonEmpty has to come before it.
    std::optional<ConfigError> e;
    // In the order of the text, so that the first broken table is the one reported.
    (e = nonEmpty(t.signs, source, "signs")) || (e = nonEmpty(t.levels, source, "levels")) ||
        (e = levelRows(t.levels, source)) || (e = nonEmpty(t.tanks, source, "tanks")) ||
        (e = nonEmpty(t.ammos, source, "ammos")) || (e = nonEmpty(t.chapters, source, "chapters")) ||
        (e = chapterDifficulties(t.chapters, source)) || (e = nonEmpty(t.trips, source, "trips")) ||
        (e = nonEmpty(t.labs, source, "labs")) || (e = nonEmpty(t.lab_tasks, source, "lab_tasks")) ||
        (e = labTaskKeys(t.lab_tasks, source)) || (e = nonEmpty(t.endless, source, "endless"));
    return e;
}

} // namespace Tankorb
