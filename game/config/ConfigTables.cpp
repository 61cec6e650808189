#include "game/config/ConfigTables.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Tankorb {
namespace {

using nlohmann::json;

// A member of the wrong type or out of its field's range; the message starts with the member.
[[noreturn]] void badMember(const char* name, std::string_view expected, const json& v) {
    throw std::invalid_argument(
        fmt::format("{}: expected {}, got {} {}", name, expected, v.type_name(), v.dump()));
}

void readValue(const json& v, const char* name, int& out) {
    if (!v.is_number_integer())
        badMember(name, "an integer", v);
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            badMember(name, "a 32-bit integer", v);
        out = static_cast<int>(u);
        return;
    }
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        badMember(name, "a 32-bit integer", v);
    out = static_cast<int>(i);
}

void readValue(const json& v, const char* name, uint64_t& out) {
    if (!v.is_number_unsigned())
        badMember(name, "an unsigned integer", v);
    out = v.get<uint64_t>();
}

void readValue(const json& v, const char* name, uint32_t& out) {
    if (!v.is_number_unsigned() || v.get<uint64_t>() > std::numeric_limits<uint32_t>::max())
        badMember(name, "an unsigned 32-bit integer", v);
    out = static_cast<uint32_t>(v.get<uint64_t>());
}

void readValue(const json& v, const char* name, float& out) {
    if (!v.is_number())
        badMember(name, "a number", v);
    double d = v.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        badMember(name, "a number in float range", v);
    out = static_cast<float>(d);
}

void readValue(const json& v, const char* name, std::string& out) {
    if (!v.is_string())
        badMember(name, "a string", v);
    out = v.get<std::string>();
}

void readValue(const json& v, const char* name, bool& out) {
    if (!v.is_boolean())
        badMember(name, "a boolean", v);
    out = v.get<bool>();
}

// Reads member `name` into `field` when present; a missing member keeps the default.
template <typename T>
void field(const json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it != j.end())
        readValue(*it, name, out);
}

void readNameDesc(const json& j, DOWithNameDesc& r) {
    field(j, "name_cn", r.name_cn);
    field(j, "name_en", r.name_en);
    field(j, "desc_cn", r.desc_cn);
    field(j, "desc_en", r.desc_en);
}

template <typename Record>
std::optional<ConfigError> readTable(const json& root, std::string_view source, const char* table,
                                     std::vector<Record>& out) {
    out.clear();
    auto it = root.find(table);
    if (it == root.end())
        return std::nullopt;
    if (!it->is_array())
        return ConfigError{fmt::format("{}: {}: expected an array, got {}", source, table, it->type_name())};
    out.reserve(it->size());
    for (size_t row = 0; row < it->size(); ++row) {
        const json& j = (*it)[row];
        if (!j.is_object())
            return ConfigError{
                fmt::format("{}: {}[{}]: expected an object, got {}", source, table, row, j.type_name())};
        Record record;
        try {
            from_json(j, record);
        } catch (const std::invalid_argument& e) {
            return ConfigError{fmt::format("{}: {}[{}].{}", source, table, row, e.what())};
        }
        out.push_back(std::move(record));
    }
    return std::nullopt;
}

} // namespace

void from_json(const json& j, DOSignIn& r) {
    field(j, "day", r.day);
    field(j, "reward", r.reward);
    field(j, "freeMultiple_video", r.freeMultiple_video);
}

void from_json(const json& j, DOPlayerLevel& r) {
    field(j, "user_level", r.user_level);
    field(j, "level_up_exp", r.level_up_exp);
    field(j, "reward_diamond", r.reward_diamond);
    field(j, "reward_cash", r.reward_cash);
}

void from_json(const json& j, DOTank& r) {
    readNameDesc(j, r);
    field(j, "id", r.id);
    field(j, "fire_power", r.fire_power);
    field(j, "icon", r.icon);
    field(j, "model", r.model);
    field(j, "freeDiamond_newTank", r.freeDiamond_newTank);
    field(j, "award_Vectory", r.award_Vectory);
    field(j, "unlock_stage", r.unlock_stage);
    field(j, "unlock_stage_sub", r.unlock_stage_sub);
}

void from_json(const json& j, DOPaoDan& r) {
    readNameDesc(j, r);
    field(j, "id", r.id);
    field(j, "unlock_need_diamond", r.unlock_need_diamond);
    field(j, "unlock_need_chapter", r.unlock_need_chapter);
    field(j, "unlock_need_tankLevel", r.unlock_need_tankLevel);
    field(j, "icon", r.icon);
    field(j, "model", r.model);
}

void from_json(const json& j, DOChapter& r) {
    field(j, "id", r.id);
    field(j, "fire_count", r.fire_count);
    field(j, "instance_positon", r.instance_positon);
    field(j, "hard_level", r.hard_level);
}

void from_json(const json& j, DOChapterConfig& r) {
    field(j, "ver", r.ver);
    field(j, "level", r.level);
    field(j, "chapterId1", r.chapterId1);
    field(j, "chapterId2", r.chapterId2);
    field(j, "chapterId3", r.chapterId3);
    field(j, "chapterId4", r.chapterId4);
    field(j, "chapterId5", r.chapterId5);
}

void from_json(const json& j, DOLvCheng& r) {
    readNameDesc(j, r);
    field(j, "id", r.id);
    field(j, "unlock_level", r.unlock_level);
    field(j, "icon", r.icon);
    field(j, "scene", r.scene);
}

void from_json(const json& j, DOLab& r) {
    readNameDesc(j, r);
    field(j, "id", r.id);
    field(j, "unlock_need", r.unlock_need);
    field(j, "icon", r.icon);
    field(j, "model", r.model);
}

void from_json(const json& j, DOLabTask& r) {
    readNameDesc(j, r);
    field(j, "id", r.id);
    field(j, "key", r.key);
    field(j, "amount", r.amount);
    field(j, "award", r.award);
    field(j, "cash_point", r.cash_point);
}

void from_json(const json& j, DOShop& r) {
    readNameDesc(j, r);
    field(j, "id", r.id);
    field(j, "rmb", r.rmb);
    field(j, "dollar", r.dollar);
    field(j, "gems", r.gems);
    field(j, "coins", r.coins);
    field(j, "remove_ad", r.remove_ad);
    field(j, "war_machine", r.war_machine);
}

void from_json(const json& j, DOEndless& r) {
    field(j, "score", r.score);
    field(j, "award_diamond", r.award_diamond);
}

void from_json(const json& j, DOConstants& r) {
    field(j, "key", r.key);
    field(j, "intValue", r.intValue);
    field(j, "strValue", r.strValue);
}

void from_json(const json& j, DOCashRange& r) {
    field(j, "id", r.id);
    field(j, "got1", r.got1);
    field(j, "got2", r.got2);
    field(j, "random1", r.random1);
    field(j, "random2", r.random2);
}

void from_json(const json& j, DOCashTask& r) {
    readNameDesc(j, r);
    field(j, "id", r.id);
    field(j, "task_id", r.task_id);
    field(j, "amount", r.amount);
    field(j, "amount_top", r.amount_top);
    field(j, "reward_cash", r.reward_cash);
    field(j, "judge_type", r.judge_type);
    field(j, "ad_get", r.ad_get);
}

std::optional<ConfigError> ConfigTables::Read(const json& root, std::string_view source, ConfigTables& out) {
    if (!root.is_object())
        return ConfigError{fmt::format("{}: expected an object of tables, got {}", source, root.type_name())};
    std::optional<ConfigError> error;
    // Stops at the first failing table.
    (error = readTable(root, source, "signs", out.signs)) ||
        (error = readTable(root, source, "levels", out.levels)) ||
        (error = readTable(root, source, "tanks", out.tanks)) ||
        (error = readTable(root, source, "ammos", out.ammos)) ||
        (error = readTable(root, source, "chapters", out.chapters)) ||
        (error = readTable(root, source, "fixed_chapters", out.fixed_chapters)) ||
        (error = readTable(root, source, "trips", out.trips)) ||
        (error = readTable(root, source, "labs", out.labs)) ||
        (error = readTable(root, source, "lab_tasks", out.lab_tasks)) ||
        (error = readTable(root, source, "shops", out.shops)) ||
        (error = readTable(root, source, "endless", out.endless)) ||
        (error = readTable(root, source, "consts", out.consts)) ||
        (error = readTable(root, source, "cash_ranges", out.cash_ranges)) ||
        (error = readTable(root, source, "cash_tasks", out.cash_tasks));
    return error;
}

} // namespace Tankorb
