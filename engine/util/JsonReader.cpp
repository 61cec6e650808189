/*
 * Copies members of a parsed JSON document into the caller's variables and reports each mismatch
 * as a line of text instead of stopping. A typed read looks up the key, checks the value's kind
 * and, for number and integer fields, its range, and writes the output only when that succeeds.
 * Callers carry the JSON pointer down with child(), so that a message says where the problem is.
 * An absent key is not an error here; a caller that requires one has to check for it. The error
 * list belongs to the caller, and the readers only append to it.
 */
#include "engine/util/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace engine {

using nlohmann::json;

JsonReader::JsonReader(std::string_view source, std::vector<std::string>& errors)
    : source_(source), errors_(errors) {}

// Escapes one character at a time, so the '~' of an escape is not escaped again: key "a/b~c" below
// "" gives "/a~1b~0c". Unescaped, the slash would read as another level.
std::string JsonReader::child(const std::string& pointer, std::string_view key) {
    std::string p = pointer;
    p += '/';
    for (char c : key) {
        if (c == '~')
            p += "~0";
        else if (c == '/')
            p += "~1";
        else
            p += c;
    }
    return p;
}

std::string JsonReader::child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

void JsonReader::error(const std::string& pointer, std::string_view what) {
    errors_.push_back(fmt::format("{}: {}: {}", source_, pointer.empty() ? "/" : pointer, what));
}

// Says nothing when `j` is not an object; object() is the call that reports that. A key whose
// value is JSON null counts as present, so the typed readers refuse it as the wrong kind. The
// result points into `j` and is good only while `j` lives unchanged.
const json* JsonReader::member(const json& j, std::string_view key) {
    if (!j.is_object())
        return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

bool JsonReader::object(const json& j, const std::string& pointer) {
    if (j.is_object())
        return true;
    error(pointer, "expected an object");
    return false;
}

bool JsonReader::array(const json& j, const std::string& pointer, std::string_view what) {
    if (j.is_array())
        return true;
    error(pointer, fmt::format("expected {}", what));
    return false;
}

void JsonReader::keys(const json& j, const std::string& pointer,
                      std::initializer_list<std::string_view> allowed) {
    // The explicit vector selects the other overload; passing `allowed` on as it is would call
    // this one again without end.
    keys(j, pointer, std::vector<std::string_view>(allowed));
}

void JsonReader::keys(const json& j, const std::string& pointer,
                      const std::vector<std::string_view>& allowed) {
    // Not reported here, so that a caller that also uses object() does not get two errors for one
    // value.
    if (!j.is_object())
        return;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            error(child(pointer, it.key()), "unknown key");
}

void JsonReader::string(const json& j, std::string_view key, const std::string& pointer, std::string& out) {
    if (const json* v = member(j, key)) {
        if (v->is_string())
            out = v->get<std::string>();
        else
            error(child(pointer, key), "expected a string");
    }
}

void JsonReader::string(const json& j, std::string_view key, const std::string& pointer,
                        std::optional<std::string>& out) {
    // A throwaway target for the plain overload, which is called only for its error: it reports a
    // wrong kind, stays silent for an absent key, and `out` keeps its value either way.
    std::string s;
    if (const json* v = member(j, key); v && v->is_string()) {
        out = v->get<std::string>();
        return;
    }
    string(j, key, pointer, s);
}

std::optional<float> JsonReader::numberOf(const json& v, const std::string& pointer) {
    if (!v.is_number()) {
        error(pointer, "expected a number");
        return std::nullopt;
    }
    const double d = v.get<double>();
    // Written as a negated <= so that NaN, for which comparisons are false, is refused too. A
    // value such as 1e39 is a valid double but above the float maximum of about 3.4e38.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        error(pointer, "expected a number in float range");
        return std::nullopt;
    }
    return static_cast<float>(d);
}

void JsonReader::number(const json& j, std::string_view key, const std::string& pointer, float& out) {
    if (const json* v = member(j, key))
        if (auto f = numberOf(*v, child(pointer, key)))
            out = *f;
}

void JsonReader::number(const json& j, std::string_view key, const std::string& pointer,
                        std::optional<float>& out) {
    if (const json* v = member(j, key))
        if (auto f = numberOf(*v, child(pointer, key)))
            out = *f;
}

namespace {

// The integer in v when it is one that T holds.
template <typename T>
std::optional<T> integerIn(const json& v) {
    // Goes by how the number was written: nlohmann parses 3.0 and 1e3 as floating point, so both
    // are refused although their values are whole.
    if (!v.is_number_integer())
        return std::nullopt;
    // The parser stores non-negative integers as unsigned and negative ones as signed. Values
    // above the int64_t maximum can therefore be read only in this branch. 3000000000 passes for
    // uint32_t but not for int32_t, whose maximum is 2147483647.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(u);
    }
    const int64_t i = v.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
        // The sign is tested before the cast, which would turn -1 into the largest uint64_t.
        if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
            return std::nullopt;
    } else {
        // Both limits are widened to int64_t for the comparison, so nothing is cut off before the
        // test.
        if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
            return std::nullopt;
    }
    return static_cast<T>(i);
}

// Completes the "expected ..." message. The last branch serves uint64_t, the one other type
// integerMember() is used with.
template <typename T>
const char* integerKind() {
    if constexpr (std::is_same_v<T, int32_t>)
        return "a whole number (32-bit)";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "a whole number from 0 (32-bit)";
    else
        return "a whole number from 0";
}

// Looks the key up itself because member() is private and this is a free function; error() and
// child() are public.
template <typename T>
void integerMember(JsonReader& r, const json& j, std::string_view key, const std::string& pointer, T& out) {
    if (!j.is_object())
        return;
    auto it = j.find(key);
    if (it == j.end())
        return;
    // On failure a number is shown by its value and anything else by its type: 2.5 gives "expected
    // a whole number (32-bit), got 2.5", a text gives "got string".
    if (auto i = integerIn<T>(*it))
        out = *i;
    else
        r.error(JsonReader::child(pointer, key), fmt::format("expected {}, got {}", integerKind<T>(),
                                                             it->is_number() ? it->dump() : it->type_name()));
}

} // namespace

// The three overloads differ only in the type of `out`, which selects the range that is checked
// and the wording of the error.
void JsonReader::integer(const json& j, std::string_view key, const std::string& pointer, int32_t& out) {
    integerMember(*this, j, key, pointer, out);
}
void JsonReader::integer(const json& j, std::string_view key, const std::string& pointer, uint32_t& out) {
    integerMember(*this, j, key, pointer, out);
}
void JsonReader::integer(const json& j, std::string_view key, const std::string& pointer, uint64_t& out) {
    integerMember(*this, j, key, pointer, out);
}

// Converts nothing: 0, 1 and "true" are errors.
std::optional<bool> JsonReader::booleanOf(const json& v, const std::string& pointer) {
    if (v.is_boolean())
        return v.get<bool>();
    error(pointer, "expected true or false");
    return std::nullopt;
}

void JsonReader::boolean(const json& j, std::string_view key, const std::string& pointer, bool& out) {
    if (const json* v = member(j, key))
        if (auto b = booleanOf(*v, child(pointer, key)))
            out = *b;
}

void JsonReader::boolean(const json& j, std::string_view key, const std::string& pointer,
                         std::optional<bool>& out) {
    if (const json* v = member(j, key))
        if (auto b = booleanOf(*v, child(pointer, key)))
            out = *b;
}

// The length must match exactly, so a longer array is refused rather than cut short. A single bad
// element rejects the whole pair, so a caller never gets half a vector.
std::optional<glm::vec2> JsonReader::vec2(const json& j, const std::string& pointer) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return glm::vec2(j[0].get<float>(), j[1].get<float>());
    error(pointer, "expected [number, number]");
    return std::nullopt;
}

void JsonReader::vec2(const json& j, std::string_view key, const std::string& pointer, glm::vec2& out) {
    if (const json* v = member(j, key))
        if (auto p = vec2(*v, child(pointer, key)))
            out = *p;
}

// After an error the optional keeps what it held before; it is not emptied.
void JsonReader::vec2(const json& j, std::string_view key, const std::string& pointer,
                      std::optional<glm::vec2>& out) {
    if (const json* v = member(j, key))
        if (auto p = vec2(*v, child(pointer, key)))
            out = *p;
}

std::optional<glm::vec3> JsonReader::vec3(const json& j, const std::string& pointer) {
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
        return glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    error(pointer, "expected [x, y, z] of numbers");
    return std::nullopt;
}

// Passes the member's own pointer down, so the error from the two-argument vec3() names the member
// and not the object around it.
void JsonReader::vec3(const json& j, std::string_view key, const std::string& pointer, glm::vec3& out) {
    if (const json* v = member(j, key))
        if (auto p = vec3(*v, child(pointer, key)))
            out = *p;
}

} // namespace engine
