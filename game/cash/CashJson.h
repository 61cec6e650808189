// Reading and writing the fields of cash-server records. Answers are read by field name: an
// absent member (or a JSON null) keeps the field's default, unknown members are ignored, and a
// member of the wrong kind throws CashJson::Error, which the record's Parse turns into an error
// text. The members are read through engine::JsonReader, so the error names the member by its
// JSON pointer ("answer: /maxBalance: expected a whole number (32-bit), got string"). Records are written
// with nlohmann::ordered_json, so members keep their declared order.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tankorb {

class CashJson {
public:
    CashJson() = delete;

    // A member of the wrong kind (or an int outside 32 bits); the message names the member.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Each reads j[name] into `field` when present and not null; j must be an object.
    // Ints must be JSON integers that fit in 32 bits; floats take any JSON number in float range.
    static void Read(const nlohmann::json& j, std::string_view name, int& field);
    static void Read(const nlohmann::json& j, std::string_view name, float& field);
    static void Read(const nlohmann::json& j, std::string_view name, bool& field);
    static void Read(const nlohmann::json& j, std::string_view name, std::string& field);
    // An array of records; each element must be an object and is read by T::ReadFields.
    template <typename T>
    static void ReadArray(const nlohmann::json& j, std::string_view name, std::vector<T>& field);

    // Throws Error unless j is an object (`what` names the record in the message).
    static void RequireObject(const nlohmann::json& j, std::string_view what);
    // Parses answer text: an object, or throws Error with "source:line:column: what".
    [[nodiscard]] static nlohmann::json ParseObject(std::string_view text, std::string_view source);
};

template <typename T>
void CashJson::ReadArray(const nlohmann::json& j, std::string_view name, std::vector<T>& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null())
        return;
    if (!it->is_array())
        throw Error(std::string("member \"") + std::string(name) + "\" is not an array");
    std::vector<T> items;
    items.reserve(it->size());
    for (const nlohmann::json& element : *it) {
        RequireObject(element, name);
        T item;
        item.ReadFields(element);
        items.push_back(std::move(item));
    }
    field = std::move(items);
}

} // namespace Tankorb
