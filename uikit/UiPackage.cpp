#include "uikit/UiPackage.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "engine/util/Json.h"
#include "uikit/UiBuilder.h"
#include "uikit/UiDefParser.h"
#include "uikit/UiImageProbe.h"
#include "uikit/UiObjectDef.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace uikit {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Registry {
    std::vector<std::unique_ptr<UiPackage>> packages;
    UiPackage::ItemFilter filter;
};

Registry& registry() {
    static Registry r;
    return r;
}

engine::StaticState::Registrar gReset{[] {
    registry().packages.clear();
    registry().filter = nullptr;
}};

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<fs::path> assetRoot() {
    if (!engine::Engine::exists())
        return std::nullopt;
    return engine::Engine::get().resources().root();
}

// The path under the asset root when the file lies there, else the path as it is.
std::string shownPath(const fs::path& file) {
    if (auto root = assetRoot()) {
        std::error_code ec;
        const fs::path rel = fs::relative(file, *root, ec);
        if (!ec && !rel.empty() && *rel.begin() != "..")
            return rel.generic_string();
    }
    return file.generic_string();
}

fs::path resolveFolder(const fs::path& folder) {
    if (folder.is_absolute())
        return folder;
    if (auto root = assetRoot()) {
        std::error_code ec;
        if (fs::is_directory(*root / folder, ec))
            return *root / folder;
    }
    return fs::absolute(folder);
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// Splits "ui://pkg/item" into its package and item; false when it is not of that form.
bool splitUrl(std::string_view url, std::string_view& pkg, std::string_view& item) {
    if (!startsWithNoCase(url, "ui://"))
        return false;
    url.remove_prefix(5);
    const size_t slash = url.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= url.size())
        return false;
    pkg = url.substr(0, slash);
    item = url.substr(slash + 1);
    return true;
}

struct Checker {
    const UiPackage& pkg;
    std::vector<std::string>& errors;

    std::shared_ptr<const UiPackageItem> lookup(std::string_view url, const std::string& where,
                                                UiItemType wanted) const {
        std::string_view p, i;
        if (!splitUrl(url, p, i)) {
            errors.push_back(where + ": \"" + std::string(url) +
                             "\" is not a \"ui://<package>/<item>\" address");
            return nullptr;
        }
        std::shared_ptr<const UiPackageItem> item;
        if (p == pkg.name()) {
            item = pkg.item(i);
        } else if (UiPackage* other = UiPackage::getByName(p)) {
            item = other->item(i);
        } else {
            return nullptr; // another package, not loaded yet: checked when built
        }
        if (!item) {
            errors.push_back(where + ": no item \"" + std::string(url) + "\"");
            return nullptr;
        }
        if (item->type != wanted) {
            errors.push_back(where + ": \"" + std::string(url) + "\" is not " +
                             (wanted == UiItemType::Image ? "an image" : "a component"));
            return nullptr;
        }
        return item;
    }

    // Checks the item references of one component; returns the same-package components it uses.
    std::vector<std::string> check(const UiPackageItem& item) const {
        std::vector<std::string> uses;
        const std::string file = shownPath(item.filePath);
        for (size_t i = 0; i < item.component->children.size(); ++i) {
            const UiChildDef& c = item.component->children[i];
            const std::string where = file + ": /children/" + std::to_string(i);
            if (c.kind == UiChildKind::Image && !c.src.empty())
                lookup(c.src, where + "/src", UiItemType::Image);
            if (c.kind == UiChildKind::Component)
                if (auto used = lookup(c.src, where + "/src", UiItemType::Component);
                    used && used->packageName == pkg.name())
                    uses.push_back(used->name);
            if (c.kind == UiChildKind::List) {
                if (!c.defaultItem.empty())
                    lookup(c.defaultItem, where + "/defaultItem", UiItemType::Component);
                for (size_t k = 0; k < c.items.size(); ++k)
                    if (!c.items[k].url.empty())
                        lookup(c.items[k].url, where + "/items/" + std::to_string(k) + "/url",
                               UiItemType::Component);
            }
        }
        return uses;
    }
};

} // namespace

UiPackage::UiPackage(std::string name, fs::path folder)
    : name_(std::move(name)), folder_(std::move(folder)) {}

std::shared_ptr<const UiPackageItem> UiPackage::itemByName(std::string_view name) const {
    for (const auto& i : items_)
        if (i->name == name)
            return i;
    return nullptr;
}

std::shared_ptr<const UiPackageItem> UiPackage::itemById(std::string_view id) const {
    for (const auto& i : items_)
        if (i->id == id)
            return i;
    return nullptr;
}

std::shared_ptr<const UiPackageItem> UiPackage::item(std::string_view nameOrId) const {
    auto i = itemByName(nameOrId);
    return i ? i : itemById(nameOrId);
}

UiPackage::AddResult UiPackage::add(const fs::path& folderIn) {
    AddResult result;
    auto& errors = result.errors;
    const fs::path folder = resolveFolder(folderIn);
    const fs::path listFile = folder / "package.json";
    const std::string listName = shownPath(listFile);
    auto fail = [&](std::string e) {
        errors.push_back(std::move(e));
        for (const auto& line : errors)
            engine::log(line);
        return result;
    };
    std::optional<std::string> text = readFile(listFile);
    if (!text)
        return fail(listName + ": cannot read the package file");
    engine::JsonParse parsed = engine::parseJson(*text, listName);
    if (!parsed.value)
        return fail(parsed.error);
    const json& j = *parsed.value;
    if (!j.is_object())
        return fail(listName + ": /: expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "items")
            errors.push_back(listName + ": /" + it.key() + ": unknown key");
    std::string name = folder.filename().string();
    if (j.contains("name")) {
        if (j["name"].is_string() && !j["name"].get<std::string>().empty())
            name = j["name"].get<std::string>();
        else
            errors.push_back(listName + ": /name: expected a package name");
    }
    if (!j.contains("items") || !j["items"].is_array())
        return fail(listName + ": /items: expected an array of items");

    auto pkg = std::make_unique<UiPackage>(name, folder);
    std::set<std::string> names, ids;
    const json& items = j["items"];
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string ptr = listName + ": /items/" + std::to_string(i);
        const json& e = items[i];
        if (!e.is_object()) {
            errors.push_back(ptr + ": expected an object");
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "id" && it.key() != "name" && it.key() != "type" && it.key() != "file" &&
                it.key() != "size" && it.key() != "shape")
                errors.push_back(ptr + "/" + it.key() + ": unknown key");
        auto item = std::make_shared<UiPackageItem>();
        item->packageName = name;
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
            errors.push_back(ptr + ": an item needs a \"name\"");
            continue;
        }
        item->name = e["name"].get<std::string>();
        item->id = item->name;
        if (e.contains("id")) {
            if (e["id"].is_string() && !e["id"].get<std::string>().empty())
                item->id = e["id"].get<std::string>();
            else
                errors.push_back(ptr + "/id: expected a string");
        }
        if (!names.insert(item->name).second) {
            errors.push_back(ptr + "/name: a second item named \"" + item->name + "\"");
            continue;
        }
        if (!ids.insert(item->id).second) {
            errors.push_back(ptr + "/id: a second item with id \"" + item->id + "\"");
            continue;
        }
        const std::string type =
            e.contains("type") && e["type"].is_string() ? e["type"].get<std::string>() : "";
        if (type == "component")
            item->type = UiItemType::Component;
        else if (type == "image")
            item->type = UiItemType::Image;
        else if (type == "sound")
            item->type = UiItemType::Sound;
        else {
            errors.push_back(ptr + "/type: expected \"component\", \"image\" or \"sound\"");
            continue;
        }
        if (e.contains("file")) {
            if (e["file"].is_string() && !e["file"].get<std::string>().empty()) {
                item->file = e["file"].get<std::string>();
                item->filePath = folder / item->file;
            } else {
                errors.push_back(ptr + "/file: expected a file name");
            }
        }
        if (e.contains("size")) {
            const json& s = e["size"];
            if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number())
                item->size = {s[0].get<float>(), s[1].get<float>()};
            else
                errors.push_back(ptr + "/size: expected [number, number]");
        }
        if (e.contains("shape")) {
            if (item->type != UiItemType::Image)
                errors.push_back(ptr + "/shape: only an image can be a shape");
            else
                item->shape = UiDefParser::parseShape(e["shape"], listName,
                                                      "/items/" + std::to_string(i) + "/shape", errors);
        }
        // The asset path (no ending) and, for pictures, the draw list's texture path.
        if (!item->file.empty()) {
            fs::path noEnding = item->filePath;
            noEnding.replace_extension();
            item->assetPath = shownPath(noEnding);
            item->texturePath = shownPath(item->filePath);
        }
        switch (item->type) {
        case UiItemType::Component: {
            if (item->file.empty()) {
                errors.push_back(ptr + ": a component needs a \"file\"");
                break;
            }
            const std::string fileName = shownPath(item->filePath);
            std::optional<std::string> ctext = readFile(item->filePath);
            if (!ctext) {
                item->error = fileName + ": cannot read the component file";
                errors.push_back(item->error);
                break;
            }
            engine::JsonParse cj = engine::parseJson(*ctext, fileName);
            if (!cj.value) {
                item->error = cj.error;
                errors.push_back(cj.error);
                break;
            }
            UiDefParser::Result def = UiDefParser::parseComponent(*cj.value, fileName);
            if (!def.def) {
                item->error = def.errors.empty() ? fileName + ": cannot be read" : def.errors.front();
                errors.insert(errors.end(), def.errors.begin(), def.errors.end());
                break;
            }
            item->component = def.def;
            item->size = def.def->size;
            break;
        }
        case UiItemType::Image: {
            const bool hasFile = !item->file.empty();
            if (hasFile == item->shape.has_value()) {
                errors.push_back(ptr + ": an image has either a \"file\" or a \"shape\"");
                break;
            }
            if (hasFile) {
                std::error_code ec;
                if (!fs::is_regular_file(item->filePath, ec)) {
                    errors.push_back(ptr + "/file: no file " + shownPath(item->filePath));
                    break;
                }
                if (item->size == glm::vec2(0.0f)) {
                    std::ifstream in(item->filePath, std::ios::binary);
                    std::string head(65536, '\0');
                    in.read(head.data(), std::streamsize(head.size()));
                    head.resize(size_t(in.gcount()));
                    const UiImageProbe::Info info = UiImageProbe::probe(head);
                    item->size = glm::vec2(info.size);
                    if (info.size == glm::ivec2(0))
                        errors.push_back(ptr + ": the size of " + shownPath(item->filePath) +
                                         " cannot be read from it; give \"size\"");
                }
            }
            break;
        }
        case UiItemType::Sound:
            if (item->file.empty()) {
                errors.push_back(ptr + ": a sound needs a \"file\"");
            } else {
                std::error_code ec;
                if (!fs::is_regular_file(item->filePath, ec))
                    errors.push_back(ptr + "/file: no file " + shownPath(item->filePath));
            }
            break;
        }
        pkg->items_.push_back(std::move(item));
    }

    // References between items, and components that contain themselves.
    Checker checker{*pkg, errors};
    std::map<std::string, std::vector<std::string>> uses;
    for (const auto& item : pkg->items_)
        if (item->component)
            uses[item->name] = checker.check(*item);
    // A component is refused when it can reach itself through the components it uses (one
    // that only uses such a component is built without it).
    auto reachesItself = [&](const std::string& start) {
        std::set<std::string> seen;
        std::vector<std::string> todo(uses[start].begin(), uses[start].end());
        while (!todo.empty()) {
            const std::string n = todo.back();
            todo.pop_back();
            if (n == start)
                return true;
            if (!seen.insert(n).second)
                continue;
            for (const auto& u : uses[n])
                todo.push_back(u);
        }
        return false;
    };
    std::vector<UiPackageItem*> cyclic;
    for (const auto& item : pkg->items_)
        if (item->component && reachesItself(item->name))
            cyclic.push_back(item.get());
    for (UiPackageItem* item : cyclic) {
        item->error = shownPath(item->filePath) + ": contains itself (through its children)";
        item->component.reset();
        errors.push_back(item->error);
    }

    for (const auto& line : errors)
        engine::log(line);
    auto& packages = registry().packages;
    packages.erase(
        std::remove_if(packages.begin(), packages.end(), [&](const auto& p) { return p->name() == name; }),
        packages.end());
    packages.push_back(std::move(pkg));
    result.package = packages.back().get();
    return result;
}

UiPackage* UiPackage::getByName(std::string_view name) {
    for (const auto& p : registry().packages)
        if (p->name() == name)
            return p.get();
    return nullptr;
}

bool UiPackage::remove(std::string_view name) {
    auto& packages = registry().packages;
    auto it =
        std::find_if(packages.begin(), packages.end(), [&](const auto& p) { return p->name() == name; });
    if (it == packages.end())
        return false;
    packages.erase(it);
    return true;
}

void UiPackage::removeAll() {
    registry().packages.clear();
}

std::shared_ptr<const UiPackageItem> UiPackage::getItemPtrByUrl(std::string_view url) {
    std::string_view p, i;
    if (!splitUrl(url, p, i))
        return nullptr;
    UiPackage* pkg = getByName(p);
    return pkg ? pkg->item(i) : nullptr;
}

const UiPackageItem* UiPackage::getItemByUrl(std::string_view url) {
    return getItemPtrByUrl(url).get(); // the package keeps it alive
}

std::string UiPackage::normalizeUrl(std::string_view url) {
    auto item = getItemPtrByUrl(url);
    return item ? item->url() : std::string();
}

std::string UiPackage::getItemUrl(std::string_view package, std::string_view item) {
    UiPackage* pkg = getByName(package);
    auto i = pkg ? pkg->item(item) : nullptr;
    return i ? i->url() : std::string();
}

UiObjectPtr UiPackage::createObject(std::string_view package, std::string_view item) {
    UiPackage* pkg = getByName(package);
    auto i = pkg ? pkg->item(item) : nullptr;
    if (!i) {
        engine::logf("UI package: no item {} in package {}", item, package);
        return nullptr;
    }
    return UiBuilder::build(i);
}

UiObjectPtr UiPackage::createObjectFromUrl(std::string_view url) {
    auto i = getItemPtrByUrl(url);
    if (!i) {
        engine::logf("UI package: no item {}", url);
        return nullptr;
    }
    return UiBuilder::build(i);
}

void UiPackage::setItemFilter(ItemFilter filter) {
    registry().filter = std::move(filter);
}

std::shared_ptr<const UiPackageItem> UiPackage::filterItem(const std::shared_ptr<const UiPackageItem>& item) {
    if (!item || !registry().filter)
        return item;
    const UiPackageItem* swapped = registry().filter(*item);
    if (!swapped || swapped == item.get())
        return item;
    // Hand out the registry's own pointer of the swapped item.
    UiPackage* pkg = getByName(swapped->packageName);
    auto found = pkg ? pkg->itemByName(swapped->name) : nullptr;
    return found ? found : item;
}

} // namespace uikit
