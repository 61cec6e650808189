// Reads the members of a parsed JSON document into typed fields and collects every problem, not
// just the first, as "<source>: <JSON pointer>: <what>" (syntax errors, with line:column, come
// from parseJson before this). A member that is absent keeps the field's value; a member of the
// wrong kind or out of the field's range is an error and leaves the field as it was.
//
// Pointers are JSON pointers ("/children/3/xy"); "" is the document itself, shown as "/".
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonReader {
public:
    // Does not own `errors`; it must outlive the reader. Problems are appended to it.
    JsonReader(std::string_view source, std::vector<std::string>& errors);

    // The pointer of member `key` (escaped as JSON pointers want) or element `index` below `pointer`.
    [[nodiscard]] static std::string child(const std::string& pointer, std::string_view key);
    [[nodiscard]] static std::string child(const std::string& pointer, size_t index);

    void error(const std::string& pointer, std::string_view what);
    // Adds a problem already written out (one found by another reader, or before parsing).
    void addLine(std::string line) { errors_.push_back(std::move(line)); }
    [[nodiscard]] size_t errorCount() const { return errors_.size(); }
    [[nodiscard]] std::vector<std::string>& errors() { return errors_; }
    [[nodiscard]] std::string_view source() const { return source_; }

    // True when `j` is an object; otherwise an error at `pointer`.
    bool object(const nlohmann::json& j, const std::string& pointer);
    // True when `j` is an array; otherwise an error at `pointer` ("expected " + `what`).
    bool array(const nlohmann::json& j, const std::string& pointer, std::string_view what = "an array");
    // An error for every member of the object `j` that is not in `allowed`.
    void keys(const nlohmann::json& j, const std::string& pointer,
              std::initializer_list<std::string_view> allowed);
    void keys(const nlohmann::json& j, const std::string& pointer,
              const std::vector<std::string_view>& allowed);

    // Members of the object `j` at `pointer`. The optional forms are set only when the member is
    // there and of the right kind.
    void string(const nlohmann::json& j, std::string_view key, const std::string& pointer, std::string& out);
    void string(const nlohmann::json& j, std::string_view key, const std::string& pointer,
                std::optional<std::string>& out);
    // Any JSON number within float range.
    void number(const nlohmann::json& j, std::string_view key, const std::string& pointer, float& out);
    void number(const nlohmann::json& j, std::string_view key, const std::string& pointer,
                std::optional<float>& out);
    // A JSON integer within the field's range.
    void integer(const nlohmann::json& j, std::string_view key, const std::string& pointer, int32_t& out);
    void integer(const nlohmann::json& j, std::string_view key, const std::string& pointer, uint32_t& out);
    void integer(const nlohmann::json& j, std::string_view key, const std::string& pointer, uint64_t& out);
    void boolean(const nlohmann::json& j, std::string_view key, const std::string& pointer, bool& out);
    void boolean(const nlohmann::json& j, std::string_view key, const std::string& pointer,
                 std::optional<bool>& out);

    // [number, number]; `j` itself, at `pointer`.
    std::optional<glm::vec2> vec2(const nlohmann::json& j, const std::string& pointer);
    void vec2(const nlohmann::json& j, std::string_view key, const std::string& pointer, glm::vec2& out);
    void vec2(const nlohmann::json& j, std::string_view key, const std::string& pointer,
              std::optional<glm::vec2>& out);

    // [x, y, z] of numbers; `j` itself, at `pointer`.
    std::optional<glm::vec3> vec3(const nlohmann::json& j, const std::string& pointer);
    void vec3(const nlohmann::json& j, std::string_view key, const std::string& pointer, glm::vec3& out);

    // One of the given names, mapped to its value; the error lists the names.
    template <typename E>
    void choice(const nlohmann::json& j, std::string_view key, const std::string& pointer, E& out,
                std::initializer_list<std::pair<std::string_view, E>> names);

private:
    // The member `key` of `j`, or null when absent (or `j` is not an object).
    [[nodiscard]] static const nlohmann::json* member(const nlohmann::json& j, std::string_view key);
    std::optional<float> numberOf(const nlohmann::json& v, const std::string& pointer);
    std::optional<bool> booleanOf(const nlohmann::json& v, const std::string& pointer);

    std::string_view source_;
    std::vector<std::string>& errors_;
};

template <typename E>
void JsonReader::choice(const nlohmann::json& j, std::string_view key, const std::string& pointer, E& out,
                        std::initializer_list<std::pair<std::string_view, E>> names) {
    const nlohmann::json* v = member(j, key);
    if (!v)
        return;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        for (const auto& [name, value] : names) {
            if (name == s) {
                out = value;
                return;
            }
        }
    }
    std::string list;
    for (const auto& [name, value] : names)
        list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    error(child(pointer, key), "expected one of " + list);
}

} // namespace engine
