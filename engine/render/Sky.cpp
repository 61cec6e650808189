/*
 * Turns a sky definition into checked values and works out its gradient. parse() starts from the
 * defaults and lets two helpers overwrite a member only when the JSON value is well formed, then
 * brings the colours into range. colorAt() mixes the two sky colours by the elevation's place in
 * the band.
 */
#include "engine/render/Sky.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// `out` is written only after all N numbers have passed, so a bad element never leaves it half
// changed.
template <int N>
bool skyReadVector(const nlohmann::json& def, const char* key, glm::vec<N, float>& out) {
    auto it = def.find(key);
    if (it == def.end() || !it->is_array() || it->size() != size_t(N))
        return false;
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        const auto& x = (*it)[size_t(i)];
        if (!x.is_number() || !std::isfinite(x.get<float>()))
            return false;
        v[i] = x.get<float>();
    }
    out = v;
    return true;
}

void skyReadNumber(const nlohmann::json& def, const char* key, float& out) {
    if (auto it = def.find(key); it != def.end() && it->is_number() && std::isfinite(it->get<float>()))
        out = it->get<float>();
}

} // namespace

std::optional<Sky> Sky::parse(const nlohmann::json& def) {
    if (!def.is_object())
        return std::nullopt;
    Sky sky;
    skyReadVector(def, "top", sky.top);
    skyReadVector(def, "horizon", sky.horizon);
    // The upper edge must lie strictly above the lower, because colorAt() divides by their
    // difference.
    if (glm::vec2 band; skyReadVector(def, "band", band) && band.y > band.x)
        sky.band = band;
    skyReadVector(def, "clouds", sky.clouds);
    if (glm::vec2 band; skyReadVector(def, "cloudBand", band) && band.y > band.x)
        sky.cloudBand = band;
    if (glm::vec2 fog; skyReadVector(def, "fog", fog) && fog.y > fog.x && fog.x >= 0.0f)
        sky.fog = fog;
    skyReadNumber(def, "cloudSize", sky.cloudSize);
    if (!(sky.cloudSize > 0.1f))
        sky.cloudSize = 30.0f;
    skyReadNumber(def, "cloudSpeed", sky.cloudSpeed);
    sky.top = glm::clamp(sky.top, 0.0f, 1.0f);
    sky.horizon = glm::clamp(sky.horizon, 0.0f, 1.0f);
    sky.clouds = glm::clamp(sky.clouds, 0.0f, 1.0f);
    return sky;
}

// With the default band of -6 to 2, an elevation of -4 gives t = 2 / 8 = 0.25, whose root 0.5 is
// an even mix of both colours.
glm::vec3 Sky::colorAt(float elevation) const {
    // The same curve as the sky shader: a quick change just over the horizon, slower above.
    const float t = std::clamp((elevation - band.x) / (band.y - band.x), 0.0f, 1.0f);
    return glm::mix(horizon, top, std::sqrt(t));
}

} // namespace engine
