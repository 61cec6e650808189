// The sky behind a scene, from the camera's definition:
//   "sky": {"top": [r,g,b], "horizon": [r,g,b], "band": [low, high],
//           "clouds": [r,g,b,a], "cloudBand": [low, high], "cloudSize": deg, "cloudSpeed": deg/s,
//           "fog": [near, far]}
// The colour runs from `horizon` at `low` degrees of elevation to `top` at `high` degrees (a
// narrow camera sees only a few degrees of sky, so the band is the scene's to choose); below
// `low` the horizon colour stays. Clouds (the "cloud" pattern's cover in `clouds`' colour, its
// alpha the most they hide) wrap round the horizon between the elevations of `cloudBand`, one
// texture repeat per `cloudSize` degrees of bearing, drifting `cloudSpeed` degrees a second.
// Where the light's direction is in view, the sky brightens round it (a sun). With `fog`, surfaces
// fade into the horizon colour from `near` to `far` units of depth along the camera's view, so the ground's far
// edge melts into the sky. Pure data; the GL
// renderer draws it (GlSkyPass) where no surface covers the picture.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace engine {

class Sky {
public:
    // The sky in `def` (the value of "sky"); none unless it is an object. Malformed members keep
    // the defaults.
    [[nodiscard]] static std::optional<Sky> parse(const nlohmann::json& def);

    glm::vec3 top{0.3f, 0.55f, 0.9f};
    glm::vec3 horizon{0.75f, 0.87f, 0.97f};
    glm::vec2 band{-6.0f, 2.0f}; // degrees of elevation: horizon colour at x, top colour at y
    glm::vec4 clouds{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec2 cloudBand{-5.0f, 2.0f};
    float cloudSize = 30.0f;
    float cloudSpeed = 0.5f;
    glm::vec2 fog{0.0f}; // none unless far > near

    // The sky's colour (without clouds or sun) at `elevation` degrees.
    [[nodiscard]] glm::vec3 colorAt(float elevation) const;
};

} // namespace engine
