/*
 * Turns a JSON node and its descendants into an immutable tree that several templates can share.
 * Parsing is recursive, carries the JSON pointer of the current node along, and stops at the first
 * problem by throwing. fromJson() catches that and returns a message with a null value, so no
 * half-built template gets out. Behaviour types are looked up in BehaviourRegistry while parsing,
 * so they must be registered before a file that uses them is parsed.
 */
#include "engine/scene/Template.h"

#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/util/Json.h"

#include <fmt/format.h>
#include <stdexcept>

namespace engine {
namespace {
using nlohmann::json;

// An error at a place in the file; caught by fromJson and turned into its message.
struct NodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An empty pointer means the root and prints as "/". fromJson() puts the source in front, which
// gives "tank.json: /children/0/layer: layer out of range 0..31".
[[noreturn]] void fail(const std::string& pointer, const std::string& what) {
    throw NodeError(fmt::format("{}: {}", pointer.empty() ? "/" : pointer, what));
}

// With allowScalar the number 2 becomes (2, 2, 2); parseNode() permits that for scale only. A bad
// element is reported by its index, so a scale of [1, "a", 3] fails at "/transform/scale/1".
glm::vec3 readVec3(const json& v, const std::string& pointer, bool allowScalar) {
    if (allowScalar && v.is_number())
        return glm::vec3(v.get<float>());
    if (!v.is_array() || v.size() != 3)
        fail(pointer, allowScalar ? "expected [x, y, z] or a number" : "expected [x, y, z]");
    glm::vec3 out;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number())
            fail(fmt::format("{}/{}", pointer, i), "expected a number");
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return out;
}

// The fallback covers a missing key only: an explicit null counts as present and fails as not
// being a string.
std::string readString(const json& node, const char* key, const std::string& pointer, std::string fallback) {
    auto it = node.find(key);
    if (it == node.end())
        return fallback;
    if (!it->is_string())
        fail(pointer + "/" + key, "expected a string");
    return it->get<std::string>();
}

TemplateNode parseNode(const json& node, const std::string& pointer) {
    if (!node.is_object())
        fail(pointer, "a node must be an object");
    TemplateNode out;
    out.path = pointer.empty() ? "/" : pointer;
    out.name = readString(node, "name", pointer, "");
    out.tag = readString(node, "tag", pointer, "Untagged");
    if (auto it = node.find("layer"); it != node.end()) {
        if (it->is_number_integer()) {
            int layer = it->get<int>();
            if (layer < 0 || layer >= Layers::kCount)
                fail(pointer + "/layer", "layer out of range 0..31");
            out.layer = layer;
        } else if (it->is_string()) {
            // A negative result is taken to mean an unknown name, so it must not reach out.layer.
            int layer = Layers::nameToLayer(it->get<std::string>());
            if (layer < 0)
                fail(pointer + "/layer", fmt::format("unknown layer \"{}\"", it->get<std::string>()));
            out.layer = layer;
        } else {
            fail(pointer + "/layer", "expected a layer number or name");
        }
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean())
            fail(pointer + "/active", "expected true or false");
        out.active = it->get<bool>();
    }
    if (auto it = node.find("transform"); it != node.end()) {
        const std::string tp = pointer + "/transform";
        if (!it->is_object())
            fail(tp, "expected an object");
        if (auto p = it->find("position"); p != it->end())
            out.position = readVec3(*p, tp + "/position", false);
        if (auto r = it->find("rotation"); r != it->end())
            out.rotation = readVec3(*r, tp + "/rotation", false);
        if (auto s = it->find("scale"); s != it->end())
            out.scale = readVec3(*s, tp + "/scale", true);
    }
    if (auto it = node.find("behaviours"); it != node.end()) {
        if (!it->is_array())
            fail(pointer + "/behaviours", "expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string bp = fmt::format("{}/behaviours/{}", pointer, i);
            const json& b = (*it)[i];
            if (!b.is_object())
                fail(bp, "a behaviour must be an object");
            auto type = b.find("type");
            if (type == b.end() || !type->is_string())
                fail(bp, "a behaviour needs a \"type\" string");
            std::string typeName = type->get<std::string>();
            if (!BehaviourRegistry::has(typeName))
                fail(bp, fmt::format("unknown behaviour type \"{}\"", typeName));
            out.behaviours.push_back({typeName, b, bp});
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array())
            fail(pointer + "/children", "expected an array");
        // Children keep their file order, and each level extends the pointer, as in
        // "/children/0/children/2".
        for (size_t i = 0; i < it->size(); ++i)
            out.children.push_back(parseNode((*it)[i], fmt::format("{}/children/{}", pointer, i)));
    }
    // Members not interpreted above survive in this copy. The children are cut from it because
    // out.children already holds them; erasing an absent key does nothing.
    out.data = node;
    out.data.erase("children");
    return out;
}
} // namespace

TemplateParse Template::fromJson(const nlohmann::json& node, const std::string& source,
                                 const std::string& pointer) {
    TemplateParse result;
    try {
        TemplateNode root = parseNode(node, pointer);
        // Set only after the whole tree has parsed, so value stays null when parseNode() throws.
        result.value = std::make_shared<const Template>(std::move(root), source);
    } catch (const NodeError& e) {
        result.error = fmt::format("{}: {}", source, e.what());
    } catch (const nlohmann::json::exception& e) {
        // Thrown by the JSON library and not by fail(), so the exact member is not known and the
        // message names the node where parsing began.
        result.error = fmt::format("{}: {}: {}", source, pointer.empty() ? "/" : pointer, e.what());
    }
    return result;
}

TemplateParse Template::fromText(std::string_view text, const std::string& source) {
    JsonParse parsed = parseJson(text, source);
    // The parser was given the source, so its message is passed on unchanged.
    if (!parsed.value)
        return TemplateParse{nullptr, parsed.error};
    return fromJson(*parsed.value, source);
}

Template::Template(TemplateNode root, std::string source)
    : root_(std::make_shared<const TemplateNode>(std::move(root))), source_(std::move(source)) {
    // Read through root_, because the root parameter has been moved from by now.
    name_ = root_->name;
}

// root must not be null, since root() dereferences it.
Template::Template(std::shared_ptr<const TemplateNode> root, std::string name, std::string source)
    : root_(std::move(root)), name_(std::move(name)), source_(std::move(source)) {}

std::shared_ptr<const Template> Template::renamed(std::string name) const {
    // make_shared cannot reach the private constructor, hence the plain new. Only name() changes:
    // root().name still holds the old name, as the tree is shared.
    return std::shared_ptr<const Template>(new Template(root_, std::move(name), source_));
}

} // namespace engine
