// UI packages: folders of items (components, images, sounds) listed in the folder's
// "package.json" and addressed as "ui://<package>/<item>" (the item by name or id). add() reads
// and checks the whole package at once: a malformed file is reported with its name and
// line:column, a wrong value with its name and JSON pointer; every problem is reported, the good
// items stay usable, and a package that cannot be read at all leaves the package of that name
// already loaded in place. Formats: uikit/PACKAGES.md.
//
// Process-wide registry; reset with engine::StaticState.
#pragma once

#include "uikit/UiObject.h"
#include "uikit/UiPackageItem.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {

class UiPackage {
public:
    struct AddResult {
        UiPackage* package = nullptr;    // null when the package could not be read at all
        std::vector<std::string> errors; // also logged
        [[nodiscard]] bool ok() const { return package && errors.empty(); }
    };
    // Reads the package in `folder`: an absolute folder, or a path under the engine's asset root
    // ("UI/Tankorb"), or a path from the working folder. Replaces a package of the same name.
    [[nodiscard]] static AddResult add(const std::filesystem::path& folder);
    [[nodiscard]] static UiPackage* getByName(std::string_view name);
    static bool remove(std::string_view name);
    static void removeAll();

    // Builds the item (a component or an image) as a new object; null (logged) when there is no
    // such item or it cannot be built.
    [[nodiscard]] static UiObjectPtr createObject(std::string_view package, std::string_view item);
    [[nodiscard]] static UiObjectPtr createObjectFromUrl(std::string_view url);
    // "ui://<package>/<item name>", or "" when there is no such item.
    [[nodiscard]] static std::string getItemUrl(std::string_view package, std::string_view item);
    // The canonical form of a package URL ("ui://<package>/<item name>", whatever the case of
    // the scheme and whether the item was named by id), or "" when it names no item.
    [[nodiscard]] static std::string normalizeUrl(std::string_view url);
    [[nodiscard]] static const UiPackageItem* getItemByUrl(std::string_view url);
    [[nodiscard]] static std::shared_ptr<const UiPackageItem> getItemPtrByUrl(std::string_view url);

    // A hook through which every image item passes before it is shown (the program's language
    // swap): it returns the item to show instead, or null to keep it. Reset with StaticState.
    using ItemFilter = std::function<const UiPackageItem*(const UiPackageItem& item)>;
    static void setItemFilter(ItemFilter filter);
    // The item after the filter.
    [[nodiscard]] static std::shared_ptr<const UiPackageItem>
    filterItem(const std::shared_ptr<const UiPackageItem>& item);

    UiPackage(std::string name, std::filesystem::path folder);
    UiPackage(const UiPackage&) = delete;
    UiPackage& operator=(const UiPackage&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    [[nodiscard]] const std::vector<std::shared_ptr<UiPackageItem>>& items() const { return items_; }
    [[nodiscard]] std::shared_ptr<const UiPackageItem> itemByName(std::string_view name) const;
    [[nodiscard]] std::shared_ptr<const UiPackageItem> itemById(std::string_view id) const;
    // By name, else by id.
    [[nodiscard]] std::shared_ptr<const UiPackageItem> item(std::string_view nameOrId) const;

private:
    std::string name_;
    std::filesystem::path folder_;
    std::vector<std::shared_ptr<UiPackageItem>> items_;
};

} // namespace uikit
