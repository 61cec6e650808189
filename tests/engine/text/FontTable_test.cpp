// The font table: the shipped assets/fonts.json, lookups with the "default" fall-back, and the
// errors of a missing or malformed table, each naming the file (and line:column for bad JSON).
#include "engine/text/FontTable.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::filesystem::path kShippedTable = std::filesystem::path(TANKORB_SOURCE_ASSETS) / "fonts.json";

TEST(FontTable, ShippedTableMapsDinMediumAndDefaultToFilesThatExist) {
    engine::FontTable::Load load = engine::FontTable::load(kShippedTable);
    // Stops the test before the next line dereferences a value that is not there.
    ASSERT_TRUE(load.value) << load.error;
    const engine::FontTable& table = *load.value;
    // Both names are checked first because filesFor falls back to "default" for a name it lacks,
    // which would hide a missing entry.
    ASSERT_TRUE(table.has("DIN-Medium"));
    ASSERT_TRUE(table.has("default"));
    EXPECT_NE(table.filesFor("DIN-Medium").front().find("DejaVuSans"), std::string::npos);
    EXPECT_NE(table.filesFor("default").front().find("DroidSansFallback"), std::string::npos);
    for (const auto& [name, files] : table.entries())
        for (const std::string& file : files)
            EXPECT_TRUE(std::filesystem::exists(file)) << name << ": " << file;
}

TEST(FontTable, NameNotInTableUsesDefault) {
    engine::FontTable::Load load =
        engine::FontTable::parse(R"({"default": ["d.ttf"], "DIN-Medium": ["a.ttf", "b.ttf"]})", "t.json");
    ASSERT_TRUE(load.value) << load.error;
    EXPECT_EQ(load.value->filesFor("DIN-Medium"), (std::vector<std::string>{"a.ttf", "b.ttf"}));
    // An unknown name, and likewise the empty one, gets the list of "default", while has() keeps
    // telling a real entry from the fall-back.
    EXPECT_EQ(load.value->filesFor("Arial"), std::vector<std::string>{"d.ttf"});
    EXPECT_EQ(load.value->filesFor(""), std::vector<std::string>{"d.ttf"});
    EXPECT_FALSE(load.value->has("Arial"));
}

TEST(FontTable, MalformedTablesAreErrorsNamingFileAndPlace) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected; // a part of the error after the file name
    };
    const Case cases[] = {
        {"broken JSON", "{\n  \"default\": [\"a.ttf\",\n", "fonts.json:3:"},
        {"not an object", R"(["a.ttf"])", "must be an object"},
        {"no default", R"({"DIN-Medium": ["a.ttf"]})", "no \"default\""},
        {"entry not a list", R"({"default": "a.ttf"})", "/default: must be a non-empty list"},
        {"empty list", R"({"default": []})", "/default: must be a non-empty list"},
        {"non-string file", R"({"default": ["a.ttf", 3]})", "/default/1: must be a file path"},
        {"empty file name", R"({"default": [""]})", "/default/0: must be a file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is parsed from memory; the name is passed along only to appear in the error.
        engine::FontTable::Load load = engine::FontTable::parse(c.text, "fonts.json");
        EXPECT_FALSE(load.value);
        // rfind with position 0 can match only at the very start, so this tests that the message
        // begins with the file name.
        EXPECT_EQ(load.error.rfind("fonts.json", 0), 0u) << load.error;
        EXPECT_NE(load.error.find(c.expected), std::string::npos) << load.error;
    }
}

TEST(FontTable, MissingFileIsAnErrorNamingIt) {
    // Unlike parse, load is given a path, and the error must carry it in full.
    engine::FontTable::Load load = engine::FontTable::load("/nonexistent/dir/fonts.json");
    EXPECT_FALSE(load.value);
    EXPECT_NE(load.error.find("/nonexistent/dir/fonts.json"), std::string::npos) << load.error;
}

} // namespace
