// Draws the scene once a frame, as the last phase of the frame loop. The null renderer serves
// headless runs; the OpenGL back end comes with the window.
#pragma once

#include <string>

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;
    [[nodiscard]] virtual std::string name() const = 0;
    // Draws `scene` as it stands after the frame's destruction phase.
    virtual void render(Scene& scene) = 0;
};

} // namespace engine
