// The scene's one directional light: the first active object with a "light" member (directly in
// data() or under "components"): {"light": {"color": [r,g,b(,a)], "intensity": 1, "ambient": 0.35}}.
// It shines along its object's forward axis. Without one, a soft light from above and behind
// the camera.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Scene;

class DirectionalLight {
public:
    [[nodiscard]] static DirectionalLight fromScene(const Scene& scene);
    // Reads color, intensity and ambient; absent or malformed members keep their values.
    void applyDefinition(const nlohmann::json& def);

    glm::vec3 direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)); // where the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float ambient = 0.35f; // share of the colour lit from everywhere
};

} // namespace engine
