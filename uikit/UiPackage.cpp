#include "uikit/UiPackage.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Json.h"
#include "engine/util/JsonReader.h"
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

// The state shared by the static functions of UiPackage. Packages are held by unique_ptr, so a
// UiPackage* stays valid when the vector grows, but not once its package is replaced or removed.
// No lock guards it.
struct Registry {
    std::vector<std::unique_ptr<UiPackage>> packages;
    UiPackage::ItemFilter filter;
};

// A function-local static is built at its first use, so the registry is ready even when code run
// during static initialisation asks for it.
Registry& registry() {
    static Registry r;
    return r;
}

// Drops the filter as well as the packages, unlike removeAll(), which leaves the filter in place.
engine::StaticState::Registrar gReset{[] {
    registry().packages.clear();
    registry().filter = nullptr;
}};

// Binary mode keeps the bytes as they are on disk, which picture data and exact JSON text need.
// Nullopt means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Nothing when no engine exists, so packages can also be loaded without one; paths then stay as
// given or are taken from the working directory.
std::optional<fs::path> assetRoot() {
    if (!engine::Engine::exists())
        return std::nullopt;
    return engine::Engine::get().resources().root();
}

// The path under the asset root when the file lies there, else the path as it is.
// Lexical: the package's paths are built on the root, so nothing needs resolving on disk
// (fs::relative would look up every part of both paths, for every item of a package).
std::string shownPath(const fs::path& file) {
    if (auto root = assetRoot()) {
        std::error_code ec;
        const fs::path absFile = fs::absolute(file, ec).lexically_normal();
        const fs::path absRoot = fs::absolute(*root, ec).lexically_normal();
        const fs::path rel = absFile.lexically_relative(absRoot);
        // With the root /game/assets, /game/assets/ui/a.png gives "ui/a.png", while
        // /game/other/a.png gives "../other/a.png", starts with ".." and is shown unchanged. The
        // relative path is empty when the two have no common base, such as different drives, so
        // that is tested before begin() is read.
        if (!ec && !rel.empty() && *rel.begin() != "..")
            return rel.generic_string();
    }
    return file.generic_string();
}

// A relative folder is looked for under the asset root first, then taken from the working
// directory. A folder that exists in neither place is not reported here: readPackageList fails on
// its package.json.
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

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // bytes above 127.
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

// Checks the references of a package that is not in the registry yet. It holds references only, so
// the package and the error list must outlive it.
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
        // The package being loaded is compared first: the registry may still hold an older package
        // of the same name, whose items must not answer for the new ones.
        if (p == pkg.name()) {
            item = pkg.item(i);
        } else if (UiPackage* other = UiPackage::getByName(p)) {
            item = other->item(i);
        } else {
            return nullptr; // another package, not loaded yet: checked when built
        }
        // From here the package is known, so a missing item or one of the wrong type is a real
        // error and is reported.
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
            // Components of other packages are checked but not returned: the result holds bare
            // names, which are unique only within one package, so a foreign "Panel" would be taken
            // for this package's own.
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

void logAll(const std::vector<std::string>& errors) {
    for (const auto& line : errors)
        engine::log(line);
}

// The package file, read and checked as a whole.
struct PackageList {
    nlohmann::json document; // an object with an array "items"
    std::string name;        // the package's name: "name", else the folder's
};

// Nothing is returned when no items can be read at all: an unreadable file, bad JSON, a top level
// that is not an object, or no "items" array. A bad "name" is only reported, and the folder's name
// stands in for it.
std::optional<PackageList> readPackageList(const fs::path& folder, engine::JsonReader& reader) {
    const fs::path listFile = folder / "package.json";
    const std::string listName(reader.source());
    std::optional<std::string> text = readFile(listFile);
    if (!text) {
        reader.addLine(listName + ": cannot read the package file");
        return std::nullopt;
    }
    engine::JsonParse parsed = engine::parseJson(*text, listName);
    if (!parsed.value) {
        reader.addLine(parsed.error);
        return std::nullopt;
    }
    PackageList list{std::move(*parsed.value), folder.filename().string()};
    const json& j = list.document;
    if (!reader.object(j, ""))
        return std::nullopt;
    reader.keys(j, "", {"name", "items"});
    if (j.contains("name")) {
        if (j["name"].is_string() && !j["name"].get<std::string>().empty())
            list.name = j["name"].get<std::string>();
        else
            reader.error("/name", "expected a package name");
    }
    if (!j.contains("items") || !j["items"].is_array()) {
        reader.error("/items", "expected an array of items");
        return std::nullopt;
    }
    return list;
}

// A non-empty string member, or nothing (with an error when it is there but not one).
std::optional<std::string> nonEmptyString(const json& e, const char* key, const std::string& ptr,
                                          std::string_view what, engine::JsonReader& reader) {
    if (!e.contains(key))
        return std::nullopt;
    if (e[key].is_string() && !e[key].get<std::string>().empty())
        return e[key].get<std::string>();
    reader.error(engine::JsonReader::child(ptr, key), what);
    return std::nullopt;
}

// The item described by one entry of the list, with its paths; null (reported) when the entry
// cannot stand for an item. `names` and `ids` collect those of the items seen so far.
std::shared_ptr<UiPackageItem> describeItem(const json& e, const std::string& ptr, const std::string& package,
                                            const fs::path& folder, std::set<std::string>& names,
                                            std::set<std::string>& ids, engine::JsonReader& reader) {
    if (!reader.object(e, ptr))
        return nullptr;
    reader.keys(e, ptr, {"id", "name", "type", "file", "size", "shape"});
    auto item = std::make_shared<UiPackageItem>();
    item->packageName = package;
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
        reader.error(ptr, "an item needs a \"name\"");
        return nullptr;
    }
    item->name = e["name"].get<std::string>();
    // Without a usable "id" the name serves as the id. An item "a" without an id therefore takes
    // the id "a", and a later item "b" with the id "a" is refused.
    item->id = nonEmptyString(e, "id", ptr, "expected a string", reader).value_or(item->name);
    // Names and ids are recorded before the type is checked, so an entry refused for its type
    // still occupies both, and a later entry that repeats either is reported as a second one.
    if (!names.insert(item->name).second) {
        reader.error(ptr + "/name", "a second item named \"" + item->name + "\"");
        return nullptr;
    }
    if (!ids.insert(item->id).second) {
        reader.error(ptr + "/id", "a second item with id \"" + item->id + "\"");
        return nullptr;
    }
    // A missing type and one that is not a string both become "", which matches no branch below
    // and ends in the same error.
    const std::string type = e.contains("type") && e["type"].is_string() ? e["type"].get<std::string>() : "";
    if (type == "component")
        item->type = UiItemType::Component;
    else if (type == "image")
        item->type = UiItemType::Image;
    else if (type == "sound")
        item->type = UiItemType::Sound;
    else {
        reader.error(ptr + "/type", "expected \"component\", \"image\" or \"sound\"");
        return nullptr;
    }
    // A missing file is no error yet, because an image may have a shape instead; loadItem's checks
    // decide for each type.
    if (auto file = nonEmptyString(e, "file", ptr, "expected a file name", reader)) {
        item->file = *file;
        item->filePath = folder / item->file;
    }
    reader.vec2(e, "size", ptr, item->size);
    if (e.contains("shape")) {
        if (item->type != UiItemType::Image)
            reader.error(ptr + "/shape", "only an image can be a shape");
        else
            item->shape =
                UiDefParser::parseShape(e["shape"], reader.source(), ptr + "/shape", reader.errors());
    }
    // The asset path (no ending) and, for pictures, the draw list's texture path.
    if (!item->file.empty()) {
        // Only the last ending goes: "a.b.png" gives the asset path ".../a.b", while the texture
        // path keeps the full file name.
        fs::path noEnding = item->filePath;
        noEnding.replace_extension();
        item->assetPath = shownPath(noEnding);
        item->texturePath = shownPath(item->filePath);
    }
    return item;
}

// On failure the item keeps a null component, which checkReferences then skips. On success the
// size written in the component file replaces the one from the package list.
void loadComponent(UiPackageItem& item, const std::string& ptr, engine::JsonReader& reader) {
    if (item.file.empty()) {
        reader.error(ptr, "a component needs a \"file\"");
        return;
    }
    const std::string fileName = shownPath(item.filePath);
    std::optional<std::string> text = readFile(item.filePath);
    if (!text) {
        item.error = fileName + ": cannot read the component file";
        reader.addLine(item.error);
        return;
    }
    engine::JsonParse parsed = engine::parseJson(*text, fileName);
    if (!parsed.value) {
        item.error = parsed.error;
        reader.addLine(parsed.error);
        return;
    }
    UiDefParser::Result def = UiDefParser::parseComponent(*parsed.value, fileName);
    if (!def.def) {
        // The item keeps one message, the first, while the reader receives them all. The fallback
        // text keeps the item's error from being empty when the parser gave no reason.
        item.error = def.errors.empty() ? fileName + ": cannot be read" : def.errors.front();
        for (const std::string& e : def.errors)
            reader.addLine(e);
        return;
    }
    item.component = def.def;
    item.size = def.def->size;
}

void checkImage(UiPackageItem& item, const std::string& ptr, engine::JsonReader& reader) {
    const bool hasFile = !item.file.empty();
    // Equal flags mean both or neither of file and shape, and both cases are refused.
    if (hasFile == item.shape.has_value()) {
        reader.error(ptr, "an image has either a \"file\" or a \"shape\"");
        return;
    }
    if (!hasFile)
        return;
    std::error_code ec;
    if (!fs::is_regular_file(item.filePath, ec)) {
        reader.error(ptr + "/file", "no file " + shownPath(item.filePath));
        return;
    }
    // A size given in the list wins and spares opening the picture.
    if (item.size != glm::vec2(0.0f))
        return;
    // Without a given size, the picture's own.
    std::ifstream in(item.filePath, std::ios::binary);
    // At most the first 64 KiB are read, as the probe needs no more than the head of the picture.
    // A shorter file sets the stream's fail bit, but gcount() still tells how much arrived, and
    // the buffer is cut to that.
    std::string head(65536, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    const UiImageProbe::Info info = UiImageProbe::probe(head);
    item.size = glm::vec2(info.size);
    if (info.size == glm::ivec2(0))
        reader.error(ptr,
                     "the size of " + shownPath(item.filePath) + " cannot be read from it; give \"size\"");
}

void checkSound(const UiPackageItem& item, const std::string& ptr, engine::JsonReader& reader) {
    if (item.file.empty()) {
        reader.error(ptr, "a sound needs a \"file\"");
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(item.filePath, ec))
        reader.error(ptr + "/file", "no file " + shownPath(item.filePath));
}

// Reads or checks what the item's file holds.
void loadItem(UiPackageItem& item, const std::string& ptr, engine::JsonReader& reader) {
    switch (item.type) {
    case UiItemType::Component:
        loadComponent(item, ptr, reader);
        break;
    case UiItemType::Image:
        checkImage(item, ptr, reader);
        break;
    case UiItemType::Sound:
        checkSound(item, ptr, reader);
        break;
    }
}

// References between items, and components that contain themselves: a component is refused
// when it can reach itself through the components it uses (one that only uses such a component
// is built without it).
void checkReferences(UiPackage& pkg, std::vector<std::string>& errors) {
    Checker checker{pkg, errors};
    std::map<std::string, std::vector<std::string>> uses;
    for (const auto& item : pkg.items())
        if (item->component)
            uses[item->name] = checker.check(*item);
    // Say A uses B, B uses A, and C uses A. From A the walk visits B, then meets A again: true.
    // From C it visits A, B, then A once more, which `seen` skips, and the list runs out: false,
    // so C is kept. Without `seen` that walk would never end. The start is compared before `seen`
    // is consulted, so a component that directly uses itself is found at once.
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
    for (const auto& item : pkg.items())
        if (item->component && reachesItself(item->name))
            cyclic.push_back(item.get());
    for (UiPackageItem* item : cyclic) {
        // The item stays in the package without its component, and its error tells why.
        item->error = shownPath(item->filePath) + ": contains itself (through its children)";
        item->component.reset();
        errors.push_back(item->error);
    }
}

// Erasing before adding keeps names unique in the registry, so getByName has one answer. The
// replaced package is destroyed here, and UiPackage pointers to it become invalid; its items live
// on while someone shares them.
UiPackage* install(std::unique_ptr<UiPackage> pkg) {
    auto& packages = registry().packages;
    const std::string name = pkg->name();
    packages.erase(
        std::remove_if(packages.begin(), packages.end(), [&](const auto& p) { return p->name() == name; }),
        packages.end());
    packages.push_back(std::move(pkg));
    return packages.back().get();
}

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

// A name wins over an id: if one item is named "a" and another has the id "a", "a" finds the
// first.
std::shared_ptr<const UiPackageItem> UiPackage::item(std::string_view nameOrId) const {
    auto i = itemByName(nameOrId);
    return i ? i : itemById(nameOrId);
}

// The package in the result stays null only when the list itself cannot be read; a package already
// installed under that name is then left alone. Otherwise the package is installed even with
// errors, so callers must look at the errors too, not just the pointer.
UiPackage::AddResult UiPackage::add(const fs::path& folderIn) {
    AddResult result;
    const fs::path folder = resolveFolder(folderIn);
    const std::string listName = shownPath(folder / "package.json");
    // The reader writes straight into the result's errors, so its messages and those of
    // checkReferences end up in one list, logged once.
    engine::JsonReader reader(listName, result.errors);

    // Check: the package file, its name and its list of items.
    std::optional<PackageList> list = readPackageList(folder, reader);
    if (!list) {
        logAll(result.errors);
        return result;
    }
    // Load: every item that is described soundly, with its file.
    auto pkg = std::make_unique<UiPackage>(list->name, folder);
    std::set<std::string> names, ids;
    const json& items = list->document["items"];
    for (size_t i = 0; i < items.size(); ++i) {
        // The index is the entry's place in the file, counted over skipped entries too, so
        // messages such as "/items/3" point at the right one.
        const std::string ptr = engine::JsonReader::child("/items", i);
        std::shared_ptr<UiPackageItem> item =
            describeItem(items[i], ptr, list->name, folder, names, ids, reader);
        if (!item)
            continue;
        loadItem(*item, ptr, reader);
        pkg->items_.push_back(std::move(item));
    }
    // Check: references between the items.
    checkReferences(*pkg, result.errors);
    logAll(result.errors);
    // Install, in place of a package of the same name.
    result.package = install(std::move(pkg));
    return result;
}

// The pointer is borrowed from the registry: it ends with remove(), removeAll(), the static reset
// or the loading of another package of that name.
UiPackage* UiPackage::getByName(std::string_view name) {
    for (const auto& p : registry().packages)
        if (p->name() == name)
            return p.get();
    return nullptr;
}

// Only the registry's hold is dropped. Objects already built keep the items they share, but new
// lookups by this name fail.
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

// Null for a malformed address, a package that is not loaded or an unknown item, without telling
// which and without logging.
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

// The item part may be a name or an id; both lead to the same item and so to the same address.
// Empty when nothing is found.
std::string UiPackage::normalizeUrl(std::string_view url) {
    auto item = getItemPtrByUrl(url);
    return item ? item->url() : std::string();
}

std::string UiPackage::getItemUrl(std::string_view package, std::string_view item) {
    UiPackage* pkg = getByName(package);
    auto i = pkg ? pkg->item(item) : nullptr;
    return i ? i->url() : std::string();
}

// Null, with a log line, when the package or the item is not found.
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

// There is one filter for all packages; a new one replaces the last, and an empty one turns
// swapping off.
void UiPackage::setItemFilter(ItemFilter filter) {
    registry().filter = std::move(filter);
}

std::shared_ptr<const UiPackageItem> UiPackage::filterItem(const std::shared_ptr<const UiPackageItem>& item) {
    if (!item || !registry().filter)
        return item;
    // The filter answers with a plain pointer, null or the same item meaning no swap. Its answer
    // is not filtered again, so swaps do not chain.
    const UiPackageItem* swapped = registry().filter(*item);
    if (!swapped || swapped == item.get())
        return item;
    // Hand out the registry's own pointer of the swapped item.
    UiPackage* pkg = getByName(swapped->packageName);
    // The plain pointer carries no ownership, so the item is looked up again by package and name
    // to get a shared one. If the registry does not have it, the original item is used.
    auto found = pkg ? pkg->itemByName(swapped->name) : nullptr;
    return found ? found : item;
}

} // namespace uikit
