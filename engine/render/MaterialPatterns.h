// The surface patterns a material can carry ({"pattern": "wood"}): painted textures, one layer
// each of the renderer's texture array, loaded from "textures/<name>.png" under the asset root
// (written by tools/texgen). Each pattern is read in one way (its mode):
//   Detail  the surface colour times twice the texel (0.5 grey leaves it unchanged)
//   Decal   the texel painted over the surface colour by the texel's alpha
//   Glass   the texel's alpha brightens the glass (rim and highlight) and makes it more opaque
//   Frame   the texel's colour over the surface colour, its alpha the surface's coverage
//   Sprite  the texel's alpha multiplies the surface's (soft round particles)
//   Cloud   the sky's cloud cover (alpha); not meant for surfaces
#pragma once

#include <array>
#include <string_view>

namespace engine {

enum class MaterialPattern : int {
    None = 0,
    Wood,
    Stone,
    Glass,
    Bomb,
    Hazard,
    Soft,
    Grass,
    Sand,
    Snow,
    Rock,
    Water,
    Metal,
    Cloud,
};

enum class PatternMode : int { None = 0, Detail, Decal, Glass, Frame, Sprite, Cloud };

class MaterialPatterns {
public:
    MaterialPatterns() = delete;

    static constexpr int kCount = int(MaterialPattern::Cloud); // patterns with a texture
    static_assert(int(MaterialPattern::Cloud) < 16, "the scene shader packs a layer into four bits");

    // The pattern of `name` ("wood", "stone", ...); None for an unknown name.
    [[nodiscard]] static MaterialPattern fromName(std::string_view name);
    // The texture's name ("" for None).
    [[nodiscard]] static std::string_view name(MaterialPattern pattern);
    [[nodiscard]] static PatternMode mode(MaterialPattern pattern);
    // World units one repeat of the texture covers on a surface, unless the material says.
    [[nodiscard]] static float defaultTile(MaterialPattern pattern);
    // The texture array's layer of a pattern (0-based; -1 for None).
    [[nodiscard]] static int layer(MaterialPattern pattern) { return int(pattern) - 1; }
};

} // namespace engine
