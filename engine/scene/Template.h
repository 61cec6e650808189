// A template: a stored object tree, parsed from JSON and copied into a scene by
// Scene::instantiate. A node:
//   { "name": "Tank", "tag": "kwib_tank", "layer": 8 | "Floor", "active": true,
//     "transform": { "position": [x,y,z], "rotation": [ex,ey,ez] (Euler degrees), "scale": [x,y,z] | s },
//     "behaviours": [ { "type": "Movement", ...props } ],
//     "children": [ node, ... ],
//     ...any other members ("components", "mesh", ...) kept for the object's data() }
// Every member is optional. A template file holds one node; a scene file {"objects": [node...]}.
// Templates are immutable and shared (shared_ptr<const Template>).
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct TemplateBehaviour {
    std::string type;
    nlohmann::json props; // the whole behaviour object, "type" included
    std::string path;     // position in the file, for errors ("/children/0/behaviours/1")
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // Euler degrees
    glm::vec3 scale{1.0f};
    std::vector<TemplateBehaviour> behaviours;
    std::vector<TemplateNode> children;
    nlohmann::json data = nlohmann::json::object(); // the node's members except "children"
    std::string path;                               // JSON pointer of the node in its file
};

class Template;

struct TemplateParse {
    std::shared_ptr<const Template> value; // null on error
    std::string error; // "source: /children/0/behaviours/1: unknown behaviour type \"Foo\""
};

class Template {
public:
    // Parses one node. `source` names the file in errors; `pointer` is the node's JSON pointer
    // inside that file ("" for a whole-file template). Unknown behaviour types, members of the
    // wrong kind and layers that do not exist are errors naming the source and the path.
    [[nodiscard]] static TemplateParse fromJson(const nlohmann::json& node, const std::string& source,
                                                const std::string& pointer = "");
    // Parses JSON text (a parse error names source:line:column).
    [[nodiscard]] static TemplateParse fromText(std::string_view text, const std::string& source);

    Template(TemplateNode root, std::string source);
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // The root's name; the instantiated root object takes it.
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const TemplateNode& root() const { return *root_; }
    [[nodiscard]] const std::string& source() const { return source_; }
    // The same tree under another name (the tree is shared, not copied).
    [[nodiscard]] std::shared_ptr<const Template> renamed(std::string name) const;

private:
    Template(std::shared_ptr<const TemplateNode> root, std::string name, std::string source);
    std::shared_ptr<const TemplateNode> root_;
    std::string name_;
    std::string source_;
};

} // namespace engine
