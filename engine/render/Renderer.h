// Draws the scene once a frame, as the last phase of the frame loop. The null renderer serves
// headless runs; the OpenGL back end (GlRenderer) draws into the SDL window.
#pragma once

#include "engine/render/ShadowSettings.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <string>

namespace engine {

class Scene;
class UiDrawList;

class Renderer {
public:
    virtual ~Renderer() = default;
    [[nodiscard]] virtual std::string name() const = 0;
    // Draws `scene` as it stands after the frame's destruction phase, then the user interface
    // of the list set with setUiDrawList() over it.
    virtual void render(Scene& scene) = 0;
    // The size of the picture in pixels, for turning screen points into world rays.
    [[nodiscard]] virtual glm::ivec2 screenSize() const { return {540, 960}; }
    // Writes the last frame drawn to a PNG file. Returns "" on success, otherwise why not.
    [[nodiscard]] virtual std::string saveScreenshot(const std::filesystem::path& file) {
        (void)file;
        return "the " + name() + " renderer draws no pixels";
    }

    // The interface drawn over every frame from now on (null: none). Does not own `list`: it
    // must live, and keep its storage, until it is set back to null or the renderer goes. The
    // producer rebuilds it before render() each frame (in the frame hooks); the renderer reads it
    // during render() only. Renderers that draw no pixels keep the pointer and ignore the list.
    virtual void setUiDrawList(const UiDrawList* list) { uiDrawList_ = list; }
    [[nodiscard]] const UiDrawList* uiDrawList() const { return uiDrawList_; }

    // How shadows are drawn from the next frame on. Renderers that draw no pixels keep the
    // settings and draw nothing with them.
    void setShadowSettings(const ShadowSettings& settings) { shadowSettings_ = settings; }
    [[nodiscard]] const ShadowSettings& shadowSettings() const { return shadowSettings_; }

    // Surface detail: material patterns painted from textures and the camera's sky (on by
    // default). Off draws plain colours on the clear colour, the cheaper look the frame benchmark
    // measures the detailed one against.
    void setSurfaceDetail(bool on) { surfaceDetail_ = on; }
    [[nodiscard]] bool surfaceDetail() const { return surfaceDetail_; }

private:
    const UiDrawList* uiDrawList_ = nullptr;
    bool surfaceDetail_ = true;
    ShadowSettings shadowSettings_;
};

} // namespace engine
