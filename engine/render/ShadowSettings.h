// How the renderer draws the shadows of the scene's directional light. By default the light's
// view is fitted every frame to what the camera sees (GlShadowPass); a scene may instead fix it
// (`view`): a box of the light's view placed in the world, with its own resolution, the way a
// light camera that renders the casters into a texture would see them.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace engine {

// An orthographic view of the light: from `position`, looking along the +Z axis of `rotation`,
// `halfHeight` metres up and down, `halfHeight * aspect` left and right, from `nearClip` to
// `farClip` metres along the view. Its picture has `resolution` texels (width, height).
struct ShadowView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float halfHeight = 3.0f;
    float aspect = 1.0f;
    float nearClip = 0.0f;
    float farClip = 100.0f;
    glm::ivec2 resolution{1024, 1024};

    [[nodiscard]] bool operator==(const ShadowView&) const = default;
};

struct ShadowSettings {
    bool enabled = true;
    int mapSize = 1024;     // texels on each side of the fitted map, 64..8192
    float distance = 15.0f; // metres from the camera within which fitted shadows are drawn
    float strength = 0.85f; // 1: the shadowed part keeps only the ambient light; 0: no shadow
    // When set, the light's view is this box (its sides clamped to 1..8192 texels) and the shadow
    // falls along its +Z axis, wherever the camera looks; the casters are the same.
    std::optional<ShadowView> view;
};

} // namespace engine
