// Static helpers over the mesh data of a scene object. The render list draws every object that has
// a "mesh" member, either directly in its data() or under data()["components"], with the
// "material" beside it. The visibility flag lives in the mesh data itself ("visible", true when
// absent), so a template can hide a mesh as well: {"mesh": {"type": "box", "visible": false}}.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

class MeshRenderer {
public:
    MeshRenderer() = delete;

    // The object's data holds a "mesh" object (directly or under "components").
    [[nodiscard]] static bool hasMesh(const GameObject& obj);
    // Has a mesh whose "visible" flag is absent or true. A flag that is not a boolean counts as
    // absent, as the render list reads it.
    [[nodiscard]] static bool isVisible(const GameObject& obj);
    // Writes the flag into the mesh data; hidden meshes are skipped by the render list. An object
    // without a mesh is left as it is.
    static void setVisible(GameObject& obj, bool visible);
    // A copy of the object's "material" (beside the mesh, or wherever it stands), or null json.
    [[nodiscard]] static nlohmann::json material(const GameObject& obj);
    // Replaces the material where it stands; a new one goes beside the mesh (at the top level
    // when there is no mesh). A null json removes it.
    static void setMaterial(GameObject& obj, const nlohmann::json& material);

    // The visibility rule on mesh data itself, for the render list.
    [[nodiscard]] static bool meshVisible(const nlohmann::json& mesh);
};

} // namespace engine
