/*
 * Holds the current language and redirects UI resources to their twins in that language. Names
 * ending in a language code go through one name swap, which serves package items, item URLs and
 * web addresses alike. A separate pass over a component tree sets the language pages of components
 * that already exist. The installed hooks read the language on each call, so they need no
 * reinstalling after a change.
 */
#include "game/i18n/Languages.h"

#include "engine/core/StaticState.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiLoader.h"
#include "uikit/UiPackage.h"
#include "uikit/UiPackageItem.h"

#include <algorithm>
#include <cctype>

namespace Tankorb {
namespace {

// The code and its index in supportedLanguages must agree; the defaults describe the first entry,
// and SetLanguage writes both together.
struct LanguageState {
    std::string currLang = "cn";
    int currLangIndex = 0;
};

// A function-local static is built on first use, so code running during static initialisation can
// reach it too.
LanguageState& state() {
    static LanguageState s;
    return s;
}

engine::StaticState::Registrar registrar{[] { state() = LanguageState{}; }};

bool isSupported(std::string_view lang) {
    const auto& langs = Languages::supportedLanguages;
    return std::find(langs.begin(), langs.end(), lang) != langs.end();
}

// The name of the current language's twin of `name` ("title@cn" -> "title@en"), or "" when the
// name has no "@" suffix to swap: none, the current language already, or not a supported one.
std::string twinName(std::string_view name) {
    // Only the last "@" counts: with English current, "a@b@cn" becomes "a@b@en".
    size_t at = name.rfind('@');
    if (at == std::string_view::npos)
        return {};
    std::string_view suffix = name.substr(at + 1);
    if (suffix == Languages::currLang() || !isSupported(suffix))
        return {};
    return std::string(name.substr(0, at + 1)) + Languages::currLang();
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

const std::string& Languages::currLang() {
    return state().currLang;
}

int Languages::currLangIndex() {
    return state().currLangIndex;
}

void Languages::SetLanguage(std::string_view lang) {
    auto it = std::find(supportedLanguages.begin(), supportedLanguages.end(), lang);
    if (it == supportedLanguages.end())
        return;
    state().currLang = *it;
    state().currLangIndex = static_cast<int>(it - supportedLanguages.begin());
}

void Languages::UseLanguage(std::shared_ptr<const uikit::UiPackageItem>& packageItem) {
    if (!packageItem)
        return;
    std::string twin = twinName(packageItem->name);
    if (twin.empty())
        return;
    const uikit::UiPackage* pkg = uikit::UiPackage::getByName(packageItem->packageName);
    if (pkg == nullptr)
        return;
    // A twin the package lacks leaves the item as it is rather than showing nothing.
    if (auto found = pkg->itemByName(twin))
        packageItem = std::move(found);
}

void Languages::UseLanguage(std::string& itemURL) {
    if (itemURL.empty())
        return;
    if (startsWithNoCase(itemURL, "ui://")) {
        auto item = uikit::UiPackage::getItemPtrByUrl(itemURL);
        if (!item)
            return;
        // The swap works on a copy of the pointer, so comparing the two afterwards shows whether a
        // twin was found. Without one, the URL keeps its exact original spelling.
        auto swapped = item;
        UseLanguage(swapped);
        if (swapped != item)
            itemURL = swapped->url();
        return;
    }
    if (!startsWithNoCase(itemURL, "http"))
        return;
    size_t slash = itemURL.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return;
    std::string folder = itemURL.substr(0, slash + 1);
    std::string file = itemURL.substr(slash + 1);
    size_t dot = file.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    std::string twin = twinName(stem);
    if (twin.empty())
        return;
    itemURL = folder + twin + extension;
}

void Languages::UseLanguage(uikit::UiComponent* comp) {
    if (comp == nullptr)
        return;
    for (const auto& child : comp->children()) {
        const uikit::UiPackageItem* item = child->packageItem();
        // Children that are not built from a component item are skipped, together with whatever
        // lies below them.
        if (item != nullptr && item->type == uikit::UiItemType::Component)
            UseLanguage(child->as<uikit::UiComponent>());
    }
    if (uikit::UiController* lang = comp->getController("lang"))
        lang->setSelectedIndex(currLangIndex());
}

void Languages::InstallUIHooks() {
    // The filter answers null when there is nothing to swap or the package lacks the twin.
    uikit::UiPackage::setItemFilter([](const uikit::UiPackageItem& item) -> const uikit::UiPackageItem* {
        std::string twin = twinName(item.name);
        if (twin.empty())
            return nullptr;
        const uikit::UiPackage* pkg = uikit::UiPackage::getByName(item.packageName);
        auto found = pkg ? pkg->itemByName(twin) : nullptr;
        return found ? found.get() : nullptr;
    });
    uikit::UiLoader::setUrlFilter([](std::string_view url) {
        // The URL swap edits a string in place, so the view is copied first; an address that needs
        // no swap comes back unchanged.
        std::string swapped(url);
        UseLanguage(swapped);
        return swapped;
    });
}

} // namespace Tankorb
