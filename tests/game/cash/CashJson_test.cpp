// CashJson: reading answers by field name. Absent and null members keep the default, unknown
// members are ignored, a member of the wrong kind or an int beyond 32 bits is an error that
// names the member, and broken text names the source and position.
#include "game/cash/CashJson.h"

#include <gtest/gtest.h>
#include <string>

using Tankorb::CashJson;

namespace {

// Runs Read() on parsed documents and ParseObject() on raw text, and checks the values or the
// start of the error message. Read() writes into a variable that already holds its default, so
// these fields start with values other than zero or empty: an untouched field can be told from a
// cleared one.
struct Fields {
    int i = 7;
    float f = 0.5f;
    bool b = true;
    std::string s = "keep";
};

// The first bad member throws and ends the reading; the fields after it are not read.
void readAll(const nlohmann::json& j, Fields& out) {
    CashJson::Read(j, "i", out.i);
    CashJson::Read(j, "f", out.f);
    CashJson::Read(j, "b", out.b);
    CashJson::Read(j, "s", out.s);
}

TEST(CashJson, PresentMembersAreReadAbsentAndNullKeepDefaults) {
    Fields read;
    readAll(nlohmann::json::parse(R"({"i":-3,"f":2,"b":false,"s":"x","other":[1]})"), read);
    EXPECT_EQ(read.i, -3);
    EXPECT_FLOAT_EQ(read.f, 2.0f); // an integer is a number too
    EXPECT_FALSE(read.b);
    EXPECT_EQ(read.s, "x");

    Fields kept;
    // Covers both ways to keep a default: i and s are null, f and b are absent.
    readAll(nlohmann::json::parse(R"({"i":null,"s":null})"), kept);
    EXPECT_EQ(kept.i, 7);
    EXPECT_FLOAT_EQ(kept.f, 0.5f);
    EXPECT_TRUE(kept.b);
    EXPECT_EQ(kept.s, "keep");
}

TEST(CashJson, IntsMustBeIntegersWithin32Bits) {
    // The rows sit on both sides of each limit: 2147483647 fits, 2147483648 does not.
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were read as a signed
    // 64-bit number and so slip through a plain range check.
    const struct {
        const char* json;
        bool ok;
        int value;
    } cases[] = {
        {R"({"i":2147483647})", true, 2147483647},
        {R"({"i":-2147483648})", true, -2147483647 - 1},
        {R"({"i":2147483648})", false, 0},
        {R"({"i":-2147483649})", false, 0},
        {R"({"i":18446744073709551615})", false, 0},
        {R"({"i":1.5})", false, 0},
        {R"({"i":"5"})", false, 0},
        {R"({"i":true})", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        int field = 0;
        const nlohmann::json j = nlohmann::json::parse(c.json);
        if (c.ok) {
            CashJson::Read(j, "i", field);
            EXPECT_EQ(field, c.value);
        } else {
            EXPECT_THROW(CashJson::Read(j, "i", field), CashJson::Error);
        }
    }
}

TEST(CashJson, MembersOfTheWrongKindNameTheMember) {
    // 1e300 is a valid JSON number but exceeds the largest float, about 3.4e38. Each text has one
    // member, so the error can only be about that one.
    const char* cases[] = {
        R"({"f":"1.5"})",  R"({"f":[1]})", R"({"f":1e300})", R"({"b":1})",
        R"({"b":"true"})", R"({"s":5})",   R"({"s":{}})",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        Fields out;
        try {
            readAll(nlohmann::json::parse(c), out);
            ADD_FAILURE() << "no error";
        } catch (const CashJson::Error& e) {
            const std::string key = nlohmann::json::parse(c).begin().key();
            // rfind with position 0 looks only at the start, so this is a prefix test. For {"b":1}
            // the message must begin with "answer: /b: expected ".
            EXPECT_EQ(std::string(e.what()).rfind("answer: /" + key + ": expected ", 0), 0u) << e.what();
        }
    }
}

TEST(CashJson, ParseObjectNeedsAnObjectAndNamesThePosition) {
    EXPECT_EQ(CashJson::ParseObject(R"( {"a":1} )", "answer").at("a"), 1);
    try {
        (void)CashJson::ParseObject("{\n  \"a\": }", "answer");
        ADD_FAILURE() << "no error";
    } catch (const CashJson::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("answer:2:", 0), 0u) << e.what();
    }
    // The first four are valid JSON of another kind and the last is no JSON at all. All give the
    // same error type, so one catch is enough for a caller.
    for (const char* notObject : {"[]", "3", "\"x\"", "null", ""}) {
        SCOPED_TRACE(notObject);
        EXPECT_THROW((void)CashJson::ParseObject(notObject, "answer"), CashJson::Error);
    }
}

} // namespace
