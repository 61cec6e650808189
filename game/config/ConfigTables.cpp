/*
 * Turns a parsed JSON document into typed records, one vector per table. Read() sends the tables
 * through readTable(), which builds each row's JSON pointer and calls the readRow() overload for
 * the record type; Row then picks the reader method from the type of the field. Problems go into
 * one error list shared through the JsonReader, so reading carries on past a bad value and the
 * whole list comes back as one message. The from_json() functions use the same readRow() overloads
 * for a single record, but throw the first problem.
 */
#include "game/config/ConfigTables.h"

#include "engine/util/JsonReader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Tankorb {
namespace {

using nlohmann::json;

// Reads the members of one row; `r` collects what is wrong, under `ptr` (the row's pointer).
struct Row {
    engine::JsonReader& r;
    const json& j;
    // Held by reference, so a Row must not outlive the string it was built with.
    const std::string& ptr;

    template <typename T>
    void operator()(const char* name, T& out) const {
        // The exact field type selects the check: float, std::string and bool have their own
        // branches, and whatever is left, such as int, uint32_t or uint64_t, goes to integer(). A
        // double field would also land there, so a new kind of field needs its own branch first.
        if constexpr (std::is_same_v<T, float>)
            r.number(j, name, ptr, out);
        else if constexpr (std::is_same_v<T, std::string>)
            r.string(j, name, ptr, out);
        else if constexpr (std::is_same_v<T, bool>)
            r.boolean(j, name, ptr, out);
        else
            r.integer(j, name, ptr, out);
    }
};

// Shared by the records derived from DOWithNameDesc; their readRow() overloads call it before
// reading their own members.
void readNameDesc(const Row& field, DOWithNameDesc& r) {
    field("name_cn", r.name_cn);
    field("name_en", r.name_en);
    field("desc_cn", r.desc_cn);
    field("desc_en", r.desc_en);
}

// The record type picks the overload at compile time, so a new table needs one more of these. The
// names must match the JSON spelling exactly: a missing member is no error, so a mistyped name
// would just leave the default in place.
void readRow(const Row& field, DOSignIn& r) {
    field("day", r.day);
    field("reward", r.reward);
    field("freeMultiple_video", r.freeMultiple_video);
}

void readRow(const Row& field, DOPlayerLevel& r) {
    field("user_level", r.user_level);
    field("level_up_exp", r.level_up_exp);
    field("reward_diamond", r.reward_diamond);
    field("reward_cash", r.reward_cash);
}

void readRow(const Row& field, DOTank& r) {
    readNameDesc(field, r);
    field("id", r.id);
    field("fire_power", r.fire_power);
    field("icon", r.icon);
    field("model", r.model);
    field("freeDiamond_newTank", r.freeDiamond_newTank);
    field("award_Vectory", r.award_Vectory);
    field("unlock_stage", r.unlock_stage);
    field("unlock_stage_sub", r.unlock_stage_sub);
}

void readRow(const Row& field, DOPaoDan& r) {
    readNameDesc(field, r);
    field("id", r.id);
    field("unlock_need_diamond", r.unlock_need_diamond);
    field("unlock_need_chapter", r.unlock_need_chapter);
    field("unlock_need_tankLevel", r.unlock_need_tankLevel);
    field("icon", r.icon);
    field("model", r.model);
}

// The JSON member is spelled instance_positon too; changing the name here alone would leave the
// field at 0.
void readRow(const Row& field, DOChapter& r) {
    field("id", r.id);
    field("fire_count", r.fire_count);
    field("instance_positon", r.instance_positon);
    field("hard_level", r.hard_level);
}

void readRow(const Row& field, DOChapterConfig& r) {
    field("ver", r.ver);
    field("level", r.level);
    field("chapterId1", r.chapterId1);
    field("chapterId2", r.chapterId2);
    field("chapterId3", r.chapterId3);
    field("chapterId4", r.chapterId4);
    field("chapterId5", r.chapterId5);
}

void readRow(const Row& field, DOLvCheng& r) {
    readNameDesc(field, r);
    field("id", r.id);
    field("unlock_level", r.unlock_level);
    field("icon", r.icon);
    field("scene", r.scene);
}

void readRow(const Row& field, DOLab& r) {
    readNameDesc(field, r);
    field("id", r.id);
    field("unlock_need", r.unlock_need);
    field("icon", r.icon);
    field("model", r.model);
}

void readRow(const Row& field, DOLabTask& r) {
    readNameDesc(field, r);
    field("id", r.id);
    field("key", r.key);
    field("amount", r.amount);
    field("award", r.award);
    field("cash_point", r.cash_point);
}

// coins stays text here; DOShop::golds() parses it when first asked.
void readRow(const Row& field, DOShop& r) {
    readNameDesc(field, r);
    field("id", r.id);
    field("rmb", r.rmb);
    field("dollar", r.dollar);
    field("gems", r.gems);
    field("coins", r.coins);
    field("remove_ad", r.remove_ad);
    field("war_machine", r.war_machine);
}

void readRow(const Row& field, DOEndless& r) {
    field("score", r.score);
    field("award_diamond", r.award_diamond);
}

void readRow(const Row& field, DOConstants& r) {
    field("key", r.key);
    field("intValue", r.intValue);
    field("strValue", r.strValue);
}

void readRow(const Row& field, DOCashRange& r) {
    field("id", r.id);
    field("got1", r.got1);
    field("got2", r.got2);
    field("random1", r.random1);
    field("random2", r.random2);
}

void readRow(const Row& field, DOCashTask& r) {
    readNameDesc(field, r);
    field("id", r.id);
    field("task_id", r.task_id);
    field("amount", r.amount);
    field("amount_top", r.amount_top);
    field("reward_cash", r.reward_cash);
    field("judge_type", r.judge_type);
    field("ad_get", r.ad_get);
}

// One record read on its own (nlohmann's convention): the first problem is thrown.
template <typename Record>
void readRecord(const json& j, Record& record) {
    std::vector<std::string> errors;
    engine::JsonReader reader("record", errors);
    // The empty pointer makes this record the root, so a bad day is reported at /day. A value that
    // is not an object adds an error here and skips the fields.
    if (reader.object(j, ""))
        readRow(Row{reader, j, ""}, record);
    if (!errors.empty())
        throw std::invalid_argument(errors.front());
}

// Replaces `out` with the rows of one table; a missing table leaves it empty. A row that is not an
// object is reported and skipped, so later records move down one place and `out` matches the text
// only when no error was added.
template <typename Record>
void readTable(engine::JsonReader& reader, const json& root, const char* table, std::vector<Record>& out) {
    out.clear();
    auto it = root.find(table);
    if (it == root.end())
        return;
    const std::string ptr = engine::JsonReader::child("", table);
    if (!reader.array(*it, ptr))
        return;
    out.reserve(it->size());
    for (size_t row = 0; row < it->size(); ++row) {
        const json& j = (*it)[row];
        // The fourth row of tanks gets /tanks/3, and a bad id in it is then reported at
        // /tanks/3/id.
        const std::string rowPtr = engine::JsonReader::child(ptr, row);
        if (!reader.object(j, rowPtr))
            continue;
        // A fresh record for each row, so absent members get the defaults and not values from the
        // row before.
        Record record;
        readRow(Row{reader, j, rowPtr}, record);
        out.push_back(std::move(record));
    }
}

} // namespace

// nlohmann finds these by argument-dependent lookup, so they must stay in the records' own
// namespace and outside the unnamed one above.
void from_json(const json& j, DOSignIn& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOPlayerLevel& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOTank& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOPaoDan& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOChapter& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOChapterConfig& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOLvCheng& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOLab& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOLabTask& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOShop& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOEndless& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOConstants& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOCashRange& r) {
    readRecord(j, r);
}
void from_json(const json& j, DOCashTask& r) {
    readRecord(j, r);
}

std::optional<ConfigError> ConfigTables::Read(const json& root, std::string_view source, ConfigTables& out) {
    std::vector<std::string> errors;
    engine::JsonReader reader(source, errors);
    // Without an object at the root there are no tables to look up, so this is the one problem
    // that ends the read at once.
    if (!reader.object(root, ""))
        return ConfigError{errors.front()};
    // The tables do not depend on each other; this order only sets the order of the messages.
    readTable(reader, root, "signs", out.signs);
    readTable(reader, root, "levels", out.levels);
    readTable(reader, root, "tanks", out.tanks);
    readTable(reader, root, "ammos", out.ammos);
    readTable(reader, root, "chapters", out.chapters);
    readTable(reader, root, "fixed_chapters", out.fixed_chapters);
    readTable(reader, root, "trips", out.trips);
    readTable(reader, root, "labs", out.labs);
    readTable(reader, root, "lab_tasks", out.lab_tasks);
    readTable(reader, root, "shops", out.shops);
    readTable(reader, root, "endless", out.endless);
    readTable(reader, root, "consts", out.consts);
    readTable(reader, root, "cash_ranges", out.cash_ranges);
    readTable(reader, root, "cash_tasks", out.cash_tasks);
    if (errors.empty())
        return std::nullopt;
    // Every problem, one a line.
    std::string message = errors.front();
    for (size_t i = 1; i < errors.size(); ++i)
        message += "\n" + errors[i];
    return ConfigError{std::move(message)};
}

} // namespace Tankorb
