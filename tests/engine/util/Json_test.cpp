/*
 * Checks that parseJson gives either a value with an empty error or no value with a message that
 * starts at the offending position. It also checks positionOf, which turns an offset into a line
 * and column.
 */
#include "engine/util/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseJson, GoodTextGivesTheValue) {
    engine::JsonParse p = engine::parseJson(R"({"a": [1, 2]})", "x.json");
    ASSERT_TRUE(p.value);
    EXPECT_EQ((*p.value)["a"][1], 2);
    EXPECT_TRUE(p.error.empty());
}

// The error names the file and the position once, followed by the reason alone (no library
// prefix, no second position).
TEST(ParseJson, ErrorsNameFileLineAndColumnOnce) {
    struct Case {
        const char* text;
        const char* expectedStart;
    };
    const Case cases[] = {
        {"{\n  \"a\": [1,,2]\n}", "ui/win.json:2:11: "},
        {"{\"a\": 1", "ui/win.json:1:8: "},
        {"", "ui/win.json:1:1: "},
    };
    for (const Case& c : cases) {
        engine::JsonParse p = engine::parseJson(c.text, "ui/win.json");
        EXPECT_FALSE(p.value) << c.text;
        EXPECT_EQ(p.error.rfind(c.expectedStart, 0), 0u) << p.error;
        EXPECT_EQ(p.error.find("json.exception"), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find("line "), std::string::npos) << p.error;
        EXPECT_GT(p.error.size(), std::string(c.expectedStart).size()) << "a reason follows: " << p.error;
    }
}

TEST(PositionOf, CountsLinesAndColumnsFromOne) {
    EXPECT_EQ(engine::positionOf("ab\ncd", 0).line, 1u);
    // Offsets count from zero: 4 is the "d", the second character after the line break at offset
    // 2.
    EXPECT_EQ(engine::positionOf("ab\ncd", 4).line, 2u);
    EXPECT_EQ(engine::positionOf("ab\ncd", 4).column, 2u);
}

} // namespace
