// Sets up the shadow of a battle scene as data for the renderer: a light camera that sees only
// the layer "ShadowCaster" and draws it, with a replacement shader, into a render texture, and a
// projector that casts that texture onto the scene. At start it writes into the object's data:
//
//   components.camera     {"orthographic": true, "size": 3, "near": 0, "far": 100,
//                          "cullingLayers": ["ShadowCaster"], "cullingMask": <bit of the layer>,
//                          "clearColor": [0, 0, 0, 0], "targetTexture": {"name", "width": 750,
//                          "height": 1334, "format": "ARGB32", "filter": "bilinear"},
//                          "replacementShader": <shadowReplaceShader>, "replacementTag": "RenderType"}
//   components.projector  {"material": {..., "_ShadowTex": <the texture's name>}, "orthographic": true,
//                          "aspect", "size", "near", "far" (copied from the light camera)}
//
// A camera already in the template ("given") keeps its own size, planes and layers; the texture
// and the replacement shader are set on it either way. Then the object turns to the world Euler
// angles (140, 20, 0). Drawing the shadow is the renderer's part.
#pragma once

#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}

namespace Tankorb {

class ShadowProjector : public engine::Behaviour {
public:
    static constexpr int kTextureWidth = 750;
    static constexpr int kTextureHeight = 1334;

    // The shader the light camera renders the casters with (template property
    // "shadowReplaceShader": a shader name or definition, kept as given).
    nlohmann::json shadowReplaceShader;

    // Reads "shadowReplaceShader".
    void load(const nlohmann::json& props) override;
    void start() override;

    // The light camera's and the projector's data on the object (null json before start).
    [[nodiscard]] const nlohmann::json& lightCamera() const;
    [[nodiscard]] const nlohmann::json& projector() const;
    // The object tagged "MainCamera" when the behaviour started, or null. Not owned; it may go
    // away with its scene.
    [[nodiscard]] engine::GameObject* mainCamera() const { return mainCamera_; }

private:
    engine::GameObject* mainCamera_ = nullptr;
};

} // namespace Tankorb
