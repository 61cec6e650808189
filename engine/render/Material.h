// How a surface is shaded, from a template's {"material": {"color": [r,g,b(,a)], "kind":
// "lit"|"unlit"|"glass", "shininess": n}}. Lit surfaces take the directional light; unlit ones
// show their colour as it is; glass is transparent (alpha from the colour, 0.35 when it gives
// none), bright at grazing angles and drawn after the opaque surfaces, back to front. A lit or
// unlit colour with alpha below 1 is drawn transparent too.
#pragma once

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

    [[nodiscard]] bool transparent() const { return kind == MaterialKind::Glass || color.a < 1.0f; }
};

} // namespace engine
