// How a surface is shaded, from a template's {"material": {"color": [r,g,b(,a)], "kind":
// "lit"|"unlit"|"glass", "shininess": n, "pattern": name, "tile": units, "blend": "additive"}}.
// Lit surfaces take the directional light; unlit ones show their colour as it is; glass is
// transparent (alpha from the colour, 0.35 when it gives none), bright at grazing angles and drawn
// after the opaque surfaces, back to front. A lit or unlit colour with alpha below 1 is drawn
// transparent too. A pattern (MaterialPatterns) paints a texture over the colour, one repeat per
// `tile` world units (the pattern's own default when absent; a negative tile maps the mesh's own
// coordinates, one repeat per |tile| units of the unscaled mesh). "blend": "additive" adds the
// surface's light to what lies behind it (fire, sparks), which makes it transparent as well.
#pragma once

#include "engine/render/MaterialPatterns.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class MaterialKind { Lit, Unlit, Glass };

class Material {
public:
    // The material in `json`; missing or malformed members keep the defaults (a lit light grey).
    [[nodiscard]] static Material parse(const nlohmann::json& json);

    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    MaterialKind kind = MaterialKind::Lit;
    float shininess = 32.0f; // specular exponent; 0 turns the highlight off
    MaterialPattern pattern = MaterialPattern::None;
    float tile = 1.0f; // see above; never 0
    bool additive = false;

    // Drawn after the opaque surfaces, blended over them: glass, a colour with alpha below 1,
    // additive light, and patterns whose texture gives the coverage (frames, sprites).
    [[nodiscard]] bool transparent() const {
        const PatternMode mode = MaterialPatterns::mode(pattern);
        return kind == MaterialKind::Glass || color.a < 1.0f || additive || mode == PatternMode::Frame ||
               mode == PatternMode::Sprite;
    }
};

} // namespace engine
