/*
 * Builds a material from JSON by starting with the defaults and overwriting what is present and
 * well formed. The order matters: kind sets defaults for shininess and alpha, and pattern sets the
 * one for tile, before explicit values are applied.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

Material Material::parse(const nlohmann::json& json) {
    Material m;
    if (!json.is_object())
        return m;
    bool alphaGiven = false;
    if (auto c = json.find("color");
        c != json.end() && c->is_array() && c->size() >= 3 && c->size() <= 4 &&
        std::all_of(c->begin(), c->end(), [](const auto& v) { return v.is_number(); })) {
        for (size_t i = 0; i < c->size(); ++i)
            m.color[int(i)] = std::clamp((*c)[i].get<float>(), 0.0f, 1.0f);
        // Three components leave alpha at 1 and let glass choose its own; an explicit fourth is
        // kept, even 1.
        alphaGiven = c->size() == 4;
    }
    if (auto k = json.find("kind"); k != json.end() && k->is_string()) {
        if (*k == "unlit")
            m.kind = MaterialKind::Unlit;
        else if (*k == "glass")
            m.kind = MaterialKind::Glass;
    }
    if (m.kind == MaterialKind::Glass) {
        m.shininess = 96.0f;
        if (!alphaGiven)
            m.color.a = 0.35f;
    }
    // Read after the glass default, so a given value wins over 96; negatives become 0.
    if (auto s = json.find("shininess"); s != json.end() && s->is_number())
        m.shininess = std::max(0.0f, s->get<float>());
    if (auto p = json.find("pattern"); p != json.end() && p->is_string())
        m.pattern = MaterialPatterns::fromName(p->get<std::string>());
    // For example, "wood" without a tile gets 0.4 and "soft" gets -1.
    m.tile = MaterialPatterns::defaultTile(m.pattern);
    if (auto t = json.find("tile"); t != json.end() && t->is_number()) {
        const float tile = t->get<float>();
        // A repeat of no size (or not a number) would divide by zero in the shader.
        if (std::isfinite(tile) && std::abs(tile) >= 1e-4f)
            m.tile = tile;
    }
    if (auto b = json.find("blend"); b != json.end() && b->is_string())
        m.additive = *b == "additive";
    return m;
}

} // namespace engine
