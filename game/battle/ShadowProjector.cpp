#include "game/battle/ShadowProjector.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace Tankorb {
namespace {
const nlohmann::json kNull;

float numberOr(const nlohmann::json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<float>() : fallback;
}

// The object under data()["components"][key], made an object when it is missing or malformed.
nlohmann::json& component(engine::GameObject& obj, const char* key, bool& existed) {
    nlohmann::json& data = obj.data();
    if (!data.is_object())
        data = nlohmann::json::object();
    nlohmann::json& components = data["components"];
    if (!components.is_object())
        components = nlohmann::json::object();
    nlohmann::json& c = components[key];
    existed = c.is_object();
    if (!existed)
        c = nlohmann::json::object();
    return c;
}
} // namespace

void ShadowProjector::load(const nlohmann::json& props) {
    if (!props.is_object())
        return;
    if (auto it = props.find("shadowReplaceShader"); it != props.end())
        shadowReplaceShader = *it;
}

void ShadowProjector::start() {
    mainCamera_ = scene().findWithTag("MainCamera");
    engine::GameObject& obj = gameObject();

    bool cameraGiven = false;
    nlohmann::json& camera = component(obj, "camera", cameraGiven);
    if (!cameraGiven) {
        camera = {{"orthographic", true},
                  {"size", 3},
                  {"near", 0},
                  {"far", 100},
                  {"cullingLayers", {"ShadowCaster"}},
                  {"cullingMask", engine::Layers::mask(engine::Layers::nameToLayer("ShadowCaster"))},
                  {"clearColor", {0, 0, 0, 0}}};
    }
    const std::string textureName = obj.path() + "/_ShadowTex";
    camera["targetTexture"] = {{"name", textureName},
                               {"width", kTextureWidth},
                               {"height", kTextureHeight},
                               {"format", "ARGB32"},
                               {"filter", "bilinear"}};
    camera["replacementShader"] = shadowReplaceShader;
    camera["replacementTag"] = "RenderType";

    bool projectorGiven = false;
    nlohmann::json& projector = component(obj, "projector", projectorGiven);
    nlohmann::json& material = projector["material"];
    if (!material.is_object())
        material = nlohmann::json::object();
    material["_ShadowTex"] = textureName;
    // A camera drawing into a texture takes the texture's aspect.
    projector["aspect"] = static_cast<float>(kTextureWidth) / static_cast<float>(kTextureHeight);
    projector["orthographic"] = camera.value("orthographic", true);
    projector["size"] = numberOr(camera, "size", 3.0f);
    projector["near"] = numberOr(camera, "near", 0.0f);
    projector["far"] = numberOr(camera, "far", 100.0f);

    transform().setEulerAngles(glm::vec3(140.0f, 20.0f, 0.0f));
    mainCamera_ = scene().findWithTag("MainCamera");
}

const nlohmann::json& ShadowProjector::lightCamera() const {
    const nlohmann::json& data = gameObject().data();
    if (auto c = data.find("components"); c != data.end() && c->is_object())
        if (auto it = c->find("camera"); it != c->end())
            return *it;
    return kNull;
}

const nlohmann::json& ShadowProjector::projector() const {
    const nlohmann::json& data = gameObject().data();
    if (auto c = data.find("components"); c != data.end() && c->is_object())
        if (auto it = c->find("projector"); it != c->end())
            return *it;
    return kNull;
}

} // namespace Tankorb
