/*
 * Reads typed members out of JSON and parses answer text, turning the engine reader's collected
 * errors into exceptions. The public Read overloads share one template, which picks the reader
 * call from the field's type. ParseObject comes first in the path of an answer: it yields the
 * object whose members Read then looks up.
 */
#include "game/cash/CashJson.h"

#include "engine/util/Json.h"
#include "engine/util/JsonReader.h"

#include <type_traits>
#include <vector>

namespace Tankorb {
namespace {

// Reads member `name` through the engine's reader; a JSON null keeps the default, as an absent
// member does. The reader's problem, if any, is thrown.
template <typename T>
void readMember(const nlohmann::json& j, std::string_view name, T& field) {
    auto it = j.find(name);
    // Returning before the reader is called leaves the field untouched, so the caller's initial
    // value serves as the default.
    if (it == j.end() || it->is_null())
        return;
    std::vector<std::string> errors;
    engine::JsonReader reader("answer", errors);
    // Chosen at compile time. Any type other than float, string and bool falls to the integer
    // reader, so an overload for a new type needs its own branch.
    if constexpr (std::is_same_v<T, float>)
        reader.number(j, name, "", field);
    else if constexpr (std::is_same_v<T, std::string>)
        reader.string(j, name, "", field);
    else if constexpr (std::is_same_v<T, bool>)
        reader.boolean(j, name, "", field);
    else
        reader.integer(j, name, "", field);
    // The list is fresh for each call and covers one member, so its first entry concerns that
    // member.
    if (!errors.empty())
        throw CashJson::Error(errors.front());
}

} // namespace

void CashJson::Read(const nlohmann::json& j, std::string_view name, int& field) {
    readMember(j, name, field);
}

void CashJson::Read(const nlohmann::json& j, std::string_view name, float& field) {
    readMember(j, name, field);
}

void CashJson::Read(const nlohmann::json& j, std::string_view name, bool& field) {
    readMember(j, name, field);
}

void CashJson::Read(const nlohmann::json& j, std::string_view name, std::string& field) {
    readMember(j, name, field);
}

void CashJson::RequireObject(const nlohmann::json& j, std::string_view what) {
    if (!j.is_object())
        throw Error(std::string(what) + " is not a JSON object");
}

nlohmann::json CashJson::ParseObject(std::string_view text, std::string_view source) {
    engine::JsonParse parsed = engine::parseJson(text, source);
    if (!parsed.value)
        throw Error(parsed.error);
    // Text such as [1] or 5 is valid JSON and gets past the parse, but is refused here.
    RequireObject(*parsed.value, source);
    // The value sits inside a local result, so without the move it would be copied.
    return std::move(*parsed.value);
}

} // namespace Tankorb
