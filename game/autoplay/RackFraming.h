// How a chapter's rack shows on the screen: the bounds, on the screen, of the goals under the
// rack as they stand, projected through the battle's camera. The battle run reports them with
// its stand check, and the content tests hold every chapter to the framing rules with them.
#pragma once

#include <optional>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace Tankorb {

class RackFraming {
public:
    // Fractions of the screen with the origin at the top left: left < right, top < bottom.
    struct Bounds {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        [[nodiscard]] float width() const { return right - left; }
    };

    // The screen bounds of every goal (a node tagged "kwib_goal...") below `rack`: the corners
    // of each goal's collider box (a round shape's enclosing box), or of a 0.1-unit cube at the
    // goal's place when it has no collider, through `camera`. Nothing when no goal is below the
    // rack or one is behind the camera.
    [[nodiscard]] static std::optional<Bounds> Measure(const engine::GameObject& rack, const engine::Camera& camera);
};

} // namespace Tankorb
