/*
 * Checks how component members are looked up in parsed JSON, where they may stand on the node
 * itself or inside its "components" object. The lookups return pointers into the document they are
 * given, or null, so the document has to outlive the result. Input of the wrong shape, such as an
 * array for the node or a number for "components", counts as not found and doesn't throw.
 */
#include "engine/scene/ComponentData.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// A member written on the node and one written under "components" are both found; the node's
// own wins when both exist; anything else is null.
TEST(ComponentData, FindsMembersOnTheNodeOrUnderComponents) {
    struct Case {
        const char* data;
        const char* key;
        const char* expected; // dumped JSON, or null
    };
    const Case cases[] = {
        {R"({"mesh": {"type": "box"}})", "mesh", R"({"type":"box"})"},
        {R"({"components": {"mesh": {"type": "sphere"}}})", "mesh", R"({"type":"sphere"})"},
        {R"({"mesh": 1, "components": {"mesh": 2}})", "mesh", "1"},
        {R"({"components": {"light": {}}})", "mesh", nullptr},
        {R"({"components": 3})", "mesh", nullptr},
        {R"([1, 2])", "mesh", nullptr},
    };
    for (const Case& c : cases) {
        const json data = json::parse(c.data);
        const json* found = engine::ComponentData::find(data, c.key);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr) << c.data;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.data;
        EXPECT_EQ(found->dump(), c.expected) << c.data;
    }
}

TEST(ComponentData, FindObjectSkipsMembersThatAreNotObjects) {
    const json data = json::parse(R"({"camera": 5, "components": {"light": {"intensity": 1}}})");
    // The member exists but holds a number, so it counts as missing. Callers can treat a non-null
    // result as an object.
    EXPECT_EQ(engine::ComponentData::findObject(data, "camera"), nullptr);
    ASSERT_NE(engine::ComponentData::findObject(data, "light"), nullptr);
}

TEST(ComponentData, HolderIsWhereAnEditMustGo) {
    json data = json::parse(R"({"components": {"mesh": {"type": "box"}}})");
    // The result is the object that contains "mesh", not the mesh itself. Writing "material"
    // through it therefore places the new member beside the mesh, under "components", and changes
    // data directly.
    json* holder = engine::ComponentData::holderOf(data, "mesh");
    ASSERT_NE(holder, nullptr);
    (*holder)["material"] = {{"kind", "glass"}};
    EXPECT_EQ(data["components"]["material"]["kind"], "glass");
    // No member of that name exists in either place, so there is no holder to name.
    EXPECT_EQ(engine::ComponentData::holderOf(data, "camera"), nullptr);
}

} // namespace
