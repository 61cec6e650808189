// Materials from template JSON: kinds, colours, defaults, and which surfaces count as
// transparent (drawn after the opaque ones, back to front).
#include "engine/render/Material.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Material;
using engine::MaterialKind;
using nlohmann::json;

TEST(MaterialTest, ParsesKindsColoursAndTransparency) {
    struct Case {
        const char* name;
        json in;
        MaterialKind kind;
        glm::vec4 color;
        bool transparent;
    };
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
        SCOPED_TRACE(c.name);
        Material m = Material::parse(c.in);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.color, c.color);
        EXPECT_EQ(m.transparent(), c.transparent);
    }
}

TEST(MaterialTest, ShininessDefaultsPerKindAndCanBeTurnedOff) {
    EXPECT_GT(Material::parse({{"kind", "glass"}}).shininess, Material::parse(json::object()).shininess);
    EXPECT_EQ(Material::parse({{"shininess", 0}}).shininess, 0.0f);
    EXPECT_EQ(Material::parse({{"shininess", -4}}).shininess, 0.0f);
}

} // namespace
