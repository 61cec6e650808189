#include "game/cash/CashJson.h"

#include "engine/util/Json.h"

#include <cstdint>
#include <limits>

namespace Tankorb {
namespace {

// The member, or null when absent or JSON null (both keep the field's default).
const nlohmann::json* member(const nlohmann::json& j, std::string_view name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null())
        return nullptr;
    return &*it;
}

[[noreturn]] void wrongKind(std::string_view name, const char* expected) {
    throw CashJson::Error(std::string("member \"") + std::string(name) + "\" is not " + expected);
}

} // namespace

void CashJson::Read(const nlohmann::json& j, std::string_view name, int& field) {
    const nlohmann::json* m = member(j, name);
    if (!m)
        return;
    if (m->is_number_unsigned()) {
        auto v = m->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            wrongKind(name, "a 32-bit integer");
        field = static_cast<int>(v);
        return;
    }
    if (!m->is_number_integer())
        wrongKind(name, "an integer");
    auto v = m->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        wrongKind(name, "a 32-bit integer");
    field = static_cast<int>(v);
}

void CashJson::Read(const nlohmann::json& j, std::string_view name, float& field) {
    const nlohmann::json* m = member(j, name);
    if (!m)
        return;
    if (!m->is_number())
        wrongKind(name, "a number");
    field = m->get<float>();
}

void CashJson::Read(const nlohmann::json& j, std::string_view name, bool& field) {
    const nlohmann::json* m = member(j, name);
    if (!m)
        return;
    if (!m->is_boolean())
        wrongKind(name, "true or false");
    field = m->get<bool>();
}

void CashJson::Read(const nlohmann::json& j, std::string_view name, std::string& field) {
    const nlohmann::json* m = member(j, name);
    if (!m)
        return;
    if (!m->is_string())
        wrongKind(name, "a text");
    field = m->get<std::string>();
}

void CashJson::RequireObject(const nlohmann::json& j, std::string_view what) {
    if (!j.is_object())
        throw Error(std::string(what) + " is not a JSON object");
}

nlohmann::json CashJson::ParseObject(std::string_view text, std::string_view source) {
    engine::JsonParse parsed = engine::parseJson(text, source);
    if (!parsed.value)
        throw Error(parsed.error);
    RequireObject(*parsed.value, source);
    return std::move(*parsed.value);
}

} // namespace Tankorb
