/*
 * Feeds the renderer a fixed shadow view derived from its object's placement and camera data. The
 * view is rebuilt at the end of each frame but pushed only when it differs from the last one.
 * Disabling or destroying the behaviour withdraws it, provided the renderer still holds this view.
 * The applied_ flag ties these paths together.
 */
#include "game/battle/ShadowProjector.h"

#include "engine/util/JsonReader.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Tankorb {
namespace {

// Falls back when the camera data is absent, is not an object, or holds no number under the key.
float numberOr(const nlohmann::json* obj, const char* key, float fallback) {
    if (!obj || !obj->is_object())
        return fallback;
    auto it = obj->find(key);
    return it != obj->end() && it->is_number() ? it->get<float>() : fallback;
}

} // namespace

void ShadowProjector::load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) {
    if (!in.object(props, at))
        return;
    if (auto it = props.find("shadowReplaceShader"); it != props.end())
        shadowReplaceShader = *it;
}

engine::ShadowView ShadowProjector::currentView() const {
    const nlohmann::json* camera = engine::ComponentData::findObject(gameObject().data(), "camera");
    engine::ShadowView view;
    view.position = gameObject().transform().position();
    view.rotation = gameObject().transform().rotation();
    view.halfHeight = numberOr(camera, "size", 3.0f);
    view.aspect = static_cast<float>(kTextureWidth) / static_cast<float>(kTextureHeight);
    view.nearClip = numberOr(camera, "near", 0.0f);
    view.farClip = numberOr(camera, "far", 100.0f);
    view.resolution = {kTextureWidth, kTextureHeight};
    return view;
}

void ShadowProjector::start() {
    mainCamera_ = scene().findWithTag("MainCamera");
    // The turn must precede currentView(), which reads the object's rotation.
    transform().setEulerAngles(glm::vec3(140.0f, 20.0f, 0.0f));
    started_ = true;
    view_ = currentView();
    apply();
}

void ShadowProjector::onEnable() {
    // The first enabling comes before start(), which sets the view up.
    if (started_) {
        view_ = currentView();
        apply();
    }
}

void ShadowProjector::lateUpdate() {
    const engine::ShadowView now = currentView();
    // After a release applied_ is false, so even an unchanged view is pushed again.
    if (applied_ && view_ && now == *view_)
        return;
    view_ = now;
    apply();
}

void ShadowProjector::onDisable() {
    release();
}

void ShadowProjector::onDestroy() {
    release();
}

void ShadowProjector::apply() {
    engine::Renderer& renderer = engine::Engine::get().renderer();
    // Works on a copy of the current settings and replaces only the view, so the other shadow
    // options survive.
    engine::ShadowSettings settings = renderer.shadowSettings();
    settings.view = view_;
    renderer.setShadowSettings(settings);
    applied_ = true;
}

void ShadowProjector::release() {
    // The flag makes a second call harmless, as when onDestroy() follows onDisable(); the engine
    // check covers teardown after the engine itself has gone.
    if (!applied_ || !engine::Engine::exists())
        return;
    applied_ = false;
    engine::Renderer& renderer = engine::Engine::get().renderer();
    // Another projector may have set its own view since; that one stays.
    if (renderer.shadowSettings().view != view_)
        return;
    engine::ShadowSettings settings = renderer.shadowSettings();
    settings.view.reset();
    renderer.setShadowSettings(settings);
}

} // namespace Tankorb
