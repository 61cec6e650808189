// Materials from template JSON: kinds, colours, defaults, and which surfaces count as
// transparent (drawn after the opaque ones, back to front).
#include "engine/render/Material.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Material;
using engine::MaterialKind;
using nlohmann::json;

// Each case goes through Material::parse(), which returns a usable material for any of these
// inputs; bad values fall back to defaults and are not reported as errors.
TEST(MaterialTest, ParsesKindsColoursAndTransparency) {
    struct Case {
        const char* name;
        json in;
        MaterialKind kind;
        glm::vec4 color;
        bool transparent;
    };
    // In these initialisers nlohmann::json turns a list of pairs that start with a string into an
    // object, and a plain list such as {1, 0, 0} into an array. Clamping works per channel: (2,
    // -1, 0.5, 3) becomes (1, 0, 0.5, 1), and the alpha of 1 keeps it opaque. One bad channel
    // drops the whole colour: {1, "x", 0} gives the default grey, not a red with a gap.
    const Case cases[] = {
        {"default is opaque lit grey", json::object(), MaterialKind::Lit, {0.8f, 0.8f, 0.8f, 1}, false},
        {"lit red", {{"color", {1, 0, 0}}}, MaterialKind::Lit, {1, 0, 0, 1}, false},
        {"unlit with alpha",
         {{"color", {0, 1, 0, 0.5}}, {"kind", "unlit"}},
         MaterialKind::Unlit,
         {0, 1, 0, 0.5f},
         true},
        {"glass without alpha gets 0.35",
         {{"color", {0.6, 0.9, 1}}, {"kind", "glass"}},
         MaterialKind::Glass,
         {0.6f, 0.9f, 1, 0.35f},
         true},
        {"glass keeps its alpha",
         {{"color", {0.6, 0.9, 1, 0.2}}, {"kind", "glass"}},
         MaterialKind::Glass,
         {0.6f, 0.9f, 1, 0.2f},
         true},
        {"out of range clamps", {{"color", {2, -1, 0.5, 3}}}, MaterialKind::Lit, {1, 0, 0.5f, 1}, false},
        {"malformed colour and unknown kind keep defaults",
         {{"color", {1, "x", 0}}, {"kind", "metal"}},
         MaterialKind::Lit,
         {0.8f, 0.8f, 0.8f, 1},
         false},
        {"not an object", json::array({1, 2}), MaterialKind::Lit, {0.8f, 0.8f, 0.8f, 1}, false},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, which would otherwise show only values.
        SCOPED_TRACE(c.name);
        Material m = Material::parse(c.in);
        EXPECT_EQ(m.kind, c.kind);
        // Compared exactly: the parsed numbers must round to the same floats as the literals in
        // the table.
        EXPECT_EQ(m.color, c.color);
        EXPECT_EQ(m.transparent(), c.transparent);
    }
}

TEST(MaterialTest, ShininessDefaultsPerKindAndCanBeTurnedOff) {
    // Only the order of the two defaults is fixed here, so either may be tuned as long as glass
    // stays shinier than the lit default.
    EXPECT_GT(Material::parse({{"kind", "glass"}}).shininess, Material::parse(json::object()).shininess);
    EXPECT_EQ(Material::parse({{"shininess", 0}}).shininess, 0.0f);
    // A negative value ends at 0, the same as turning the highlight off, and doesn't fall back to
    // the default of the kind.
    EXPECT_EQ(Material::parse({{"shininess", -4}}).shininess, 0.0f);
}

TEST(MaterialTest, PatternsTilesAndAdditiveBlending) {
    using engine::MaterialPattern;
    // The tile and the transparency are checked along with the pattern because both can follow
    // from it when the JSON says nothing about them.
    struct Case {
        const char* name;
        json in;
        MaterialPattern pattern;
        float tile;
        bool additive;
        bool transparent;
    };
    // Default tiles are asked from defaultTile() where the table can, so tuning one doesn't break
    // the test. A tile of -1 is a legal value and is kept, while 0 is replaced. The alpha is 1 in
    // all of these cases, so transparency comes from elsewhere: the coverage of "hazard" and
    // "soft", or additive blending. "soft" names no tile and still expects -1, which is its own
    // default.
    const Case cases[] = {
        {"no pattern", json::object(), MaterialPattern::None, 1.0f, false, false},
        {"wood keeps its default tile", {{"pattern", "wood"}}, MaterialPattern::Wood,
         engine::MaterialPatterns::defaultTile(MaterialPattern::Wood), false, false},
        {"a tile of its own", {{"pattern", "stone"}, {"tile", 0.25}}, MaterialPattern::Stone, 0.25f, false, false},
        {"a negative tile spans the mesh", {{"pattern", "bomb"}, {"tile", -1}}, MaterialPattern::Bomb, -1.0f, false,
         false},
        {"a tile of 0 would divide by zero: the default stays", {{"pattern", "grass"}, {"tile", 0}},
         MaterialPattern::Grass, engine::MaterialPatterns::defaultTile(MaterialPattern::Grass), false, false},
        {"an unknown pattern is none", {{"pattern", "marble"}}, MaterialPattern::None, 1.0f, false, false},
        {"a pattern that is not a text is none", {{"pattern", 3}}, MaterialPattern::None, 1.0f, false, false},
        {"the frame pattern's coverage makes it transparent", {{"pattern", "hazard"}, {"tile", -1}},
         MaterialPattern::Hazard, -1.0f, false, true},
        {"soft sprites are transparent", {{"pattern", "soft"}, {"kind", "unlit"}}, MaterialPattern::Soft, -1.0f,
         false, true},
        {"additive light is transparent", {{"kind", "unlit"}, {"blend", "additive"}}, MaterialPattern::None, 1.0f,
         true, true},
        {"another blend is the normal one", {{"blend", "multiply"}}, MaterialPattern::None, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Material m = Material::parse(c.in);
        EXPECT_EQ(m.pattern, c.pattern);
        // Exact comparison works because 0.25 and -1 have exact float forms, and the defaults are
        // compared with themselves.
        EXPECT_EQ(m.tile, c.tile);
        EXPECT_EQ(m.additive, c.additive);
        EXPECT_EQ(m.transparent(), c.transparent);
    }
}

TEST(MaterialTest, EveryPatternHasANameThatLeadsBackToIt) {
    // Walks the enumeration by number, so patterns must be numbered from 1 to kCount without gaps.
    // A new pattern needs a name and a mode as well, or this loop fails.
    for (int i = 1; i <= engine::MaterialPatterns::kCount; ++i) {
        const auto p = engine::MaterialPattern(i);
        EXPECT_EQ(engine::MaterialPatterns::fromName(engine::MaterialPatterns::name(p)), p) << i;
        // Layers count from 0 while patterns count from 1, so pattern 1 must use layer 0.
        EXPECT_EQ(engine::MaterialPatterns::layer(p), i - 1);
        EXPECT_NE(engine::MaterialPatterns::mode(p), engine::PatternMode::None);
    }
    // None lies outside the loop, and its name must lead back to it too.
    EXPECT_EQ(engine::MaterialPatterns::name(engine::MaterialPattern::None), "");
    EXPECT_EQ(engine::MaterialPatterns::fromName(""), engine::MaterialPattern::None);
}

} // namespace
