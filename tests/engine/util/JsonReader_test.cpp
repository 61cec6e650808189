/*
 * Feeds small parsed documents to JsonReader and checks the two things a read leaves behind: the
 * field it was given and the error list passed to the constructor. A field holds a known value
 * before the call, so a refused or absent member shows as that value surviving. Errors from
 * successive calls gather in the one list in call order, and most expected lists are compared
 * whole, so moving a read or rewording a message changes the result.
 */
#include "engine/util/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::JsonReader;
using nlohmann::json;

// Reads member "v" of {"v": <text>} into a field of each integer width: whether it is taken,
// and the value it then has.
TEST(JsonReader, IntegersAreTakenOnlyWithinTheFieldsRange) {
    struct Case {
        const char* text;
        bool asInt32, asUint32, asUint64;
    };
    // The rows sit on both sides of each limit: 2147483647 is the last int32 and 2147483648 the
    // first value beyond it. "1e3" is whole in value, but the parser stores a number written with
    // an exponent as floating point, so it is refused like 1.5.
    const Case cases[] = {
        {"0", true, true, true},
        {"-1", true, false, false},
        {"2147483647", true, true, true},
        {"2147483648", false, true, true},
        {"-2147483648", true, false, false},
        {"-2147483649", false, false, false},
        {"4294967295", false, true, true},
        {"4294967296", false, false, true},
        {"18446744073709551615", false, false, true},
        {"1.5", false, false, false},
        {"1e3", false, false, false},
        {"\"7\"", false, false, false},
        {"true", false, false, false},
        {"null", false, false, false},
    };
    for (const Case& c : cases) {
        const json j = json::parse(std::string("{\"v\": ") + c.text + "}");
        std::vector<std::string> errors;
        JsonReader r("t.json", errors);
        // No row's text is 42, so a field that differs from 42 after the call was written to.
        int32_t i32 = 42;
        uint32_t u32 = 42;
        uint64_t u64 = 42;
        r.integer(j, "v", "/row", i32);
        r.integer(j, "v", "/row", u32);
        r.integer(j, "v", "/row", u64);
        EXPECT_EQ(i32 != 42, c.asInt32) << c.text;
        EXPECT_EQ(u32 != 42, c.asUint32) << c.text;
        EXPECT_EQ(u64 != 42, c.asUint64) << c.text;
        if (c.asUint64) {
            EXPECT_EQ(u64, j["v"].get<uint64_t>()) << c.text;
        }
        if (c.asInt32) {
            // Compared as 64 bits, so a value cut down to fit the field would not pass as equal.
            EXPECT_EQ(i32, j["v"].get<int64_t>()) << c.text;
        }
        // Each width that refuses adds one error: "-1" suits int32 alone and gives 2, "1.5" suits
        // none and gives 3.
        const size_t refused = !c.asInt32 + !c.asUint32 + !c.asUint64;
        ASSERT_EQ(errors.size(), refused) << c.text;
        for (const std::string& e : errors)
            EXPECT_EQ(e.rfind("t.json: /row/v: expected a whole number", 0), 0u) << e;
    }
}

TEST(JsonReader, AbsentMembersKeepTheFieldAndWrongKindsAreEachReported) {
    // 1e300 is a valid double but lies beyond the largest float, about 3.4e38, so "big" fails on
    // range and not on kind.
    const json j =
        json::parse(R"({"s": 5, "n": "x", "b": 1, "xy": [1], "big": 1e300, "f": 2.5, "ok": "yes"})");
    std::vector<std::string> errors;
    JsonReader r("ui/c.json", errors);
    std::string s = "keep", ok, missing = "still";
    float n = 3.0f, big = 4.0f, f = 0.0f;
    bool b = true;
    glm::vec2 xy(9.0f);
    r.string(j, "s", "", s);
    r.string(j, "ok", "", ok);
    r.string(j, "nothing", "", missing);
    r.number(j, "n", "", n);
    r.number(j, "big", "", big);
    r.number(j, "f", "", f);
    r.boolean(j, "b", "", b);
    r.vec2(j, "xy", "", xy);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(ok, "yes");
    EXPECT_EQ(missing, "still");
    EXPECT_EQ(n, 3.0f);
    EXPECT_EQ(big, 4.0f);
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(xy, glm::vec2(9.0f));
    // Five errors for eight reads: "ok" and "f" are good, and the absent "nothing" is no error.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "ui/c.json: /s: expected a string",
                          "ui/c.json: /n: expected a number",
                          "ui/c.json: /big: expected a number in float range",
                          "ui/c.json: /b: expected true or false",
                          "ui/c.json: /xy: expected [number, number]",
                      }));
}

TEST(JsonReader, PointersEscapeKeysAndNameTheDocumentAsSlash) {
    // JSON Pointer writes "~" as "~0" and "/" as "~1". The tilde has to be replaced first, or the
    // one in a fresh "~1" would be escaped again.
    EXPECT_EQ(JsonReader::child("/a", "b/c~d"), "/a/b~1c~0d");
    EXPECT_EQ(JsonReader::child("/items", size_t(3)), "/items/3");
    std::vector<std::string> errors;
    JsonReader r("p.json", errors);
    // The empty pointer is the document itself; messages print it as "/".
    r.object(json::array(), "");
    r.keys(json::parse(R"({"name": 1, "a/b": 2})"), "/x", {"name"});
    EXPECT_EQ(errors,
              (std::vector<std::string>{"p.json: /: expected an object", "p.json: /x/a~1b: unknown key"}));
}

TEST(JsonReader, ChoicesMapNamesAndListThemWhenWrong) {
    enum class Kind { A, B };
    const json j = json::parse(R"({"good": "b", "bad": "c", "number": 1})");
    std::vector<std::string> errors;
    JsonReader r("k.json", errors);
    // "number" starts at B, so falling back to the first choice on a wrong kind would show.
    Kind good = Kind::A, bad = Kind::A, number = Kind::B;
    r.choice(j, "good", "", good, {{"a", Kind::A}, {"b", Kind::B}});
    r.choice(j, "bad", "", bad, {{"a", Kind::A}, {"b", Kind::B}});
    r.choice(j, "number", "", number, {{"a", Kind::A}, {"b", Kind::B}});
    EXPECT_EQ(good, Kind::B);
    EXPECT_EQ(bad, Kind::A);
    EXPECT_EQ(number, Kind::B);
    EXPECT_EQ(errors, (std::vector<std::string>{"k.json: /bad: expected one of \"a\", \"b\"",
                                                "k.json: /number: expected one of \"a\", \"b\""}));
}

} // namespace
