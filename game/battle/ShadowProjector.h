// Gives a battle scene its shadow as the scene describes it: the object's light camera, which
// sees the shadow casters and renders them into a texture of 750 x 1334 texels that a projector
// casts onto the scene, becomes the renderer's fixed view of the light (engine::ShadowView). The
// light camera is the object's "camera" data when the template gives one ("size": half the
// height of its orthographic view, "near", "far"), else an orthographic camera of size 3 from 0
// to 100 m. The view stands at the object and looks along its forward axis, half-height = the
// camera's size, the texture's aspect, the camera's planes, the texture's texels.
//
// At start the object turns to the world Euler angles (140, 20, 0), and the view is set; it follows
// the object at the end of every frame. While the behaviour is disabled, and after it is
// destroyed, the renderer fits its light's view to the camera again. The renderer's own depth pass
// stands in for the shader given as "shadowReplaceShader".
#pragma once

#include "engine/render/ShadowSettings.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
class GameObject;
}

namespace Tankorb {

class ShadowProjector : public engine::Behaviour {
public:
    static constexpr int kTextureWidth = 750;
    static constexpr int kTextureHeight = 1334;

    // The shader the scene gives for drawing the casters (template property
    // "shadowReplaceShader": a shader name or definition, kept as given).
    nlohmann::json shadowReplaceShader;

    // Reads "shadowReplaceShader".
    void load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) override;
    void start() override;
    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

    // The light's view this behaviour gives the renderer (none before start).
    [[nodiscard]] const std::optional<engine::ShadowView>& view() const { return view_; }
    // The object tagged "MainCamera" when the behaviour started, or null. Not owned; it may go
    // away with its scene.
    [[nodiscard]] engine::GameObject* mainCamera() const { return mainCamera_; }

private:
    // The view from the light camera's data and the object's placement now.
    [[nodiscard]] engine::ShadowView currentView() const;
    void apply();
    void release();

    engine::GameObject* mainCamera_ = nullptr;
    std::optional<engine::ShadowView> view_;
    bool started_ = false;
    bool applied_ = false; // the renderer's settings hold view_
};

} // namespace Tankorb
