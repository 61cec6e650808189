/*
 * Loads the configuration once into a single shared state and answers lookups from it. A load
 * parses the text, reads the tables, builds the keyed maps and, if asked, checks the required
 * content, all in a separate ConfigState that replaces the shared one only on success. A failure
 * is kept for loadError() and leaves the state unloaded, so another load can be tried. Level plans
 * are selected by version in a step of their own, which can be repeated later. Record pointers
 * handed out point into the shared state, so Reset() makes them invalid.
 */
#include "game/config/DataConfig.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Json.h"
#include "game/config/RequiredTables.h"
#include "game/core/GameCtrl.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>
#include <utility>

namespace Tankorb {
namespace {

struct ConfigState {
    ConfigTables tables;
    bool loaded = false;
    // The last failed load; a successful one clears it, since the state that replaces this one
    // starts without an error.
    std::optional<ConfigError> error;
    std::string source; // names the loaded text in messages
    std::map<int, DOSignIn> signIns;
    std::map<int, DOPlayerLevel> levels;
    std::map<int, DOTank> tanks;
    std::map<int, DOPaoDan> ammos;
    std::map<int, DOLvCheng> lvChengs;
    std::map<int, DOChapter> chapters;
    // Keyed by level and limited to the selected version; LoadChapterConfigs() refills it.
    std::map<int, DOChapterConfig> chapterConfigs;
    std::vector<DOCashRange> cashRanges;
    std::map<int, DOCashTask> cashTasks;
    std::map<int, DOLab> labs;
    std::map<int, DOLabTask> labTasks;
    std::map<int, DOShop> shops;
    std::vector<DOEndless> endlesses;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
ConfigState& state() {
    static ConfigState s;
    return s;
}

engine::StaticState::Registrar registrar{[] { DataConfig::Reset(); }};

// Fills `map` in text order, keyed by `key(record)`; a key seen twice is an error.
template <typename Record, typename Key>
std::optional<ConfigError> buildMap(const std::vector<Record>& rows, std::string_view source,
                                    std::string_view table, std::string_view keyName, Key key,
                                    std::map<int, Record>& map) {
    map.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        int k = key(rows[i]);
        // emplace() does not overwrite, so the later row with a key is the one reported: ids 1, 2,
        // 2 in tanks give "/tanks/2/id: duplicate id 2".
        if (!map.emplace(k, rows[i]).second)
            return ConfigError{
                fmt::format("{}: /{}/{}/{}: duplicate {} {}", source, table, i, keyName, keyName, k)};
    }
    return std::nullopt;
}

// Stops at the first problem, unlike ConfigTables::Read(). The maps may then be half filled, which
// is why it must work on a state that is not yet shared. Plans are only checked here, as their map
// depends on the selected version.
std::optional<ConfigError> buildAll(ConfigState& s) {
    const ConfigTables& t = s.tables;
    const std::string& src = s.source;
    std::optional<ConfigError> e;
    if ((e = buildMap(
             t.signs, src, "signs", "day", [](auto& r) { return r.day; }, s.signIns)))
        return e;
    if ((e = buildMap(
             t.levels, src, "levels", "user_level", [](auto& r) { return r.user_level; }, s.levels)))
        return e;
    if ((e = buildMap(
             t.tanks, src, "tanks", "id", [](auto& r) { return r.id; }, s.tanks)))
        return e;
    if ((e = buildMap(
             t.ammos, src, "ammos", "id", [](auto& r) { return r.id; }, s.ammos)))
        return e;
    if ((e = buildMap(
             t.trips, src, "trips", "id", [](auto& r) { return r.id; }, s.lvChengs)))
        return e;
    if ((e = buildMap(
             t.chapters, src, "chapters", "id", [](auto& r) { return r.id; }, s.chapters)))
        return e;
    // A plan is keyed by its level within its version: two plans of one version for the same
    // level would make the selected plan depend on the record count.
    std::set<std::pair<int, int>> plans;
    for (size_t i = 0; i < t.fixed_chapters.size(); ++i) {
        const DOChapterConfig& plan = t.fixed_chapters[i];
        if (!plans.emplace(plan.ver, plan.level).second)
            return ConfigError{fmt::format("{}: /fixed_chapters/{}/level: duplicate level {} in version {}",
                                           src, i, plan.level, plan.ver)};
    }
    s.cashRanges = t.cash_ranges;
    // Keyed by task_id, not by id; GetCashTask() expects the same number.
    if ((e = buildMap(
             t.cash_tasks, src, "cash_tasks", "task_id", [](auto& r) { return r.task_id; }, s.cashTasks)))
        return e;
    if ((e = buildMap(
             t.labs, src, "labs", "id", [](auto& r) { return r.id; }, s.labs)))
        return e;
    if ((e = buildMap(
             t.lab_tasks, src, "lab_tasks", "id", [](auto& r) { return r.id; }, s.labTasks)))
        return e;
    if ((e = buildMap(
             t.shops, src, "shops", "id", [](auto& r) { return r.id; }, s.shops)))
        return e;
    // Applies whatever the Completeness, so even a partial text needs an endless record.
    if (t.endless.empty())
        return ConfigError{fmt::format("{}: /endless: the table needs at least one record", src)};
    s.endlesses = t.endless;
    return std::nullopt;
}

// The pointer goes to the copy inside the map; it is null when the key is absent, as it is for any
// key before a load.
template <typename Record>
const Record* find(const std::map<int, Record>& map, int key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

std::optional<ConfigError> DataConfig::LoadConfigs() {
    if (state().loaded)
        return std::nullopt;
    std::string resource = JSON_RESOURCE;
    if (!engine::Engine::exists()) {
        state().error = ConfigError{resource + ": no engine to load the resource from"};
        return state().error;
    }
    engine::Resources& resources = engine::Engine::get().resources();
    std::optional<std::string> text = resources.loadText(resource);
    if (!text) {
        state().error = ConfigError{fmt::format("{}: configuration resource not found under {}", resource,
                                                resources.root().string())};
        return state().error;
    }
    auto file = resources.resolveText(resource);
    return LoadConfigsFromText(*text, file ? file->string() : resource, Completeness::Required);
}

std::optional<ConfigError> DataConfig::LoadConfigsFromText(std::string_view text, std::string_view sourceName,
                                                           Completeness completeness) {
    ConfigState& s = state();
    // A second load is ignored and reported as success, even with another text; Reset() must come
    // first to replace the configuration.
    if (s.loaded)
        return std::nullopt;

    // Stores the error for loadError() and returns a copy; the shared tables and `loaded` stay as
    // they were.
    auto fail = [&s](ConfigError error) {
        s.error = std::move(error);
        return s.error;
    };
    engine::JsonParse parsed = engine::parseJson(text, sourceName);
    if (!parsed.value)
        return fail(ConfigError{parsed.error});

    // Everything is built aside and kept only when the whole text is sound.
    ConfigState next;
    next.source = std::string(sourceName);
    if (auto error = ConfigTables::Read(*parsed.value, sourceName, next.tables))
        return fail(*error);
    // Overseas players earn no cash points from lab tasks.
    if (GameCtrl::isOverSeaVersion) {
        // Must come before buildAll(), which copies the tasks into the map that GetTask() reads.
        for (DOLabTask& task : next.tables.lab_tasks)
            task.cash_point = 0;
    }
    if (auto error = buildAll(next))
        return fail(*error);
    if (completeness == Completeness::Required) {
        if (auto error = RequiredTables::Check(next.tables, sourceName))
            return fail(*error);
    }

    next.loaded = true;
    s = std::move(next);
    // Needs the new state in place, because it reads the plans from the shared one; -1 takes all
    // plans of the current version.
    LoadChapterConfigs(-1);
    return std::nullopt;
}

const std::optional<ConfigError>& DataConfig::loadError() {
    return state().error;
}

// The version is kept for a later load, but the count is not, so a limit has to be set after
// loading.
void DataConfig::SetChapterConfigVer(int ver, int recordCount) {
    chapterConfigVer = ver;
    LoadChapterConfigs(recordCount);
}

// A negative or too large count means no limit, and 0 selects nothing. Clearing the map
// invalidates pointers that GetChapterConfig() returned earlier.
void DataConfig::LoadChapterConfigs(int recordCount) {
    ConfigState& s = state();
    s.chapterConfigs.clear();
    const auto& plans = s.tables.fixed_chapters;
    if (recordCount < 0 || recordCount > static_cast<int>(plans.size()))
        recordCount = static_cast<int>(plans.size());
    for (const DOChapterConfig& plan : plans) {
        // Counts the plans selected, not the rows passed: with rows of versions 3, 4, 4, 4,
        // version 4 selected and a count of 2, the second and third rows are kept.
        if (static_cast<int>(s.chapterConfigs.size()) >= recordCount)
            break;
        if (plan.ver == chapterConfigVer)
            s.chapterConfigs.emplace(plan.level, plan);
    }
    engine::log("=== chapter config cout " + std::to_string(s.chapterConfigs.size()));
}

void DataConfig::SetBanhaoPingce() {
    NEW_PLAYER_DIAMOND = "2,000";
}

bool DataConfig::isLoaded() {
    return state().loaded;
}

const DOSignIn* DataConfig::GetSignIn(int day) {
    return find(state().signIns, day);
}
const DOPlayerLevel* DataConfig::GetLevel(int level) {
    return find(state().levels, level);
}
const DOTank* DataConfig::GetTank(int tankId) {
    return find(state().tanks, tankId);
}
const DOPaoDan* DataConfig::GetPaoDan(int id) {
    return find(state().ammos, id);
}
const DOLvCheng* DataConfig::GetLvCheng(int id) {
    return find(state().lvChengs, id);
}
const DOChapter* DataConfig::GetChapter(int id) {
    return find(state().chapters, id);
}
const DOChapterConfig* DataConfig::GetChapterConfig(int level) {
    return find(state().chapterConfigs, level);
}
const DOCashTask* DataConfig::GetCashTask(int task_id) {
    return find(state().cashTasks, task_id);
}
const DOLab* DataConfig::GetLab(int id) {
    return find(state().labs, id);
}
const DOLabTask* DataConfig::GetTask(int id) {
    return find(state().labTasks, id);
}
const DOShop* DataConfig::GetShop(int id) {
    return find(state().shops, id);
}

// Task keys are not checked for duplicates; the first in text order wins.
const DOLabTask* DataConfig::GetTask(std::string_view key) {
    for (const DOLabTask& task : state().tables.lab_tasks) {
        if (task.key == key)
            return GetTask(task.id);
    }
    return nullptr;
}

// Constants have no map, so this points into the table itself; with a repeated key the first one
// wins.
const DOConstants* DataConfig::GetConstant(std::string_view key) {
    for (const DOConstants& c : state().tables.consts) {
        if (c.key == key)
            return &c;
    }
    return nullptr;
}

int DataConfig::SIGN_DAY_COUNT() {
    return static_cast<int>(state().signIns.size());
}
int DataConfig::LEVEL_COUNT() {
    return static_cast<int>(state().levels.size());
}
int DataConfig::TANK_COUNT() {
    return static_cast<int>(state().tanks.size());
}
// Holds only while tank ids run from 1 without gaps; ids 1, 2, 5 would give 3.
int DataConfig::TANK_ID_MAX() {
    return TANK_COUNT();
}
int DataConfig::AMMO_COUNT() {
    return static_cast<int>(state().ammos.size());
}
int DataConfig::LV_CHENG_COUNT() {
    return static_cast<int>(state().lvChengs.size());
}
int DataConfig::CHAPTER_COUNT() {
    return static_cast<int>(state().chapters.size());
}
int DataConfig::LAB_COUNT() {
    return static_cast<int>(state().labs.size());
}

// Depends on the id alone: tank 3 gives 53. The id is not checked against the table.
int DataConfig::GetTankPower(int tankId) {
    return tankId + 50;
}

const DOTank* DataConfig::GetTankUnlockInStage(int stageId, int stageSubId) {
    for (const DOTank& tank : state().tables.tanks) {
        if (tank.unlock_stage == stageId && tank.unlock_stage_sub == stageSubId)
            return GetTank(tank.id);
    }
    return nullptr;
}

// `levels` are difficulties, compared with hard_level, and not player or plan levels. The ids come
// in text order.
std::vector<int> DataConfig::GetChaptersOfLevel(const std::vector<int>& levels) {
    std::vector<int> ids;
    for (const DOChapter& chapter : state().tables.chapters) {
        if (std::find(levels.begin(), levels.end(), chapter.hard_level) != levels.end())
            ids.push_back(chapter.id);
    }
    return ids;
}

// -1 means either that the level has no selected plan or that subChapterId is outside 1..5.
int DataConfig::GetFixedChapterId(int id, int subChapterId) {
    const DOChapterConfig* plan = GetChapterConfig(id);
    return plan ? plan->GetChapterId(subChapterId) : -1;
}

// Empty without a plan, else five ids in playing order, with 0 for one the text left out.
std::vector<int> DataConfig::GetFixedChapterIds(int id) {
    const DOChapterConfig* plan = GetChapterConfig(id);
    if (!plan)
        return {};
    return {plan->chapterId1, plan->chapterId2, plan->chapterId3, plan->chapterId4, plan->chapterId5};
}

std::vector<DOCashRange> DataConfig::GetCashRangesOf(int id) {
    std::vector<DOCashRange> bands;
    for (const DOCashRange& band : state().cashRanges) {
        if (band.id == id)
            bands.push_back(band);
    }
    return bands;
}

// Returns the step just before the first one whose score is above `score`, so the steps must be in
// ascending order. With steps 10, 20, 30 a score of 25 stops at 30 and returns 20; 5 returns null,
// and 30 or more returns the last.
const DOEndless* DataConfig::GetEndless(int score) {
    const auto& steps = state().endlesses;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].score > score)
            return i == 0 ? nullptr : &steps[i - 1];
    }
    return steps.empty() ? nullptr : &steps.back();
}

const ConfigTables& DataConfig::tables() {
    return state().tables;
}
const std::map<int, DOSignIn>& DataConfig::signIns() {
    return state().signIns;
}
const std::map<int, DOPlayerLevel>& DataConfig::levels() {
    return state().levels;
}
const std::map<int, DOTank>& DataConfig::tanks() {
    return state().tanks;
}
const std::map<int, DOPaoDan>& DataConfig::ammos() {
    return state().ammos;
}
const std::map<int, DOLvCheng>& DataConfig::lvChengs() {
    return state().lvChengs;
}
const std::map<int, DOChapter>& DataConfig::chapters() {
    return state().chapters;
}
const std::map<int, DOChapterConfig>& DataConfig::chapterConfigs() {
    return state().chapterConfigs;
}
const std::map<int, DOCashTask>& DataConfig::cashTasks() {
    return state().cashTasks;
}
const std::map<int, DOLab>& DataConfig::labs() {
    return state().labs;
}
const std::map<int, DOLabTask>& DataConfig::labTasks() {
    return state().labTasks;
}
const std::map<int, DOShop>& DataConfig::shops() {
    return state().shops;
}
const std::vector<DOCashRange>& DataConfig::cashRanges() {
    return state().cashRanges;
}
const std::vector<DOEndless>& DataConfig::endlesses() {
    return state().endlesses;
}

// The settings below live outside ConfigState, so they are put back one by one; a new one needs
// its line here too, or its value carries over.
void DataConfig::Reset() {
    state() = ConfigState{};
    NEW_PLAYER_DIAMOND = "0";
    LEVEL_MIN = 1;
    ENERGY_EVERY_AMMO = 9;
    ENERGY_MAX_ONCE = 36;
    CHAPTER_COUNT_NEW_PLAYER = 6;
    AMMO_COUNT_FOR_NEW_PLAYER = 5;
    chapterConfigVer = 4;
}

} // namespace Tankorb
