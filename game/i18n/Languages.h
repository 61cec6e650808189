// The current language of the game, Chinese ("cn") or English ("en"), and what follows it in the
// UI: package items and web images whose name ends in "@" + a language code are swapped for the
// current language's twin, and every component's "lang" controller shows the current language's
// page (0 Chinese, 1 English).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {
class UiComponent;
struct UiPackageItem;
} // namespace uikit

namespace Tankorb {

class Languages {
public:
    Languages() = delete;

    // Language codes in index order: the index is the language index.
    static inline const std::vector<std::string> supportedLanguages{"cn", "en"};

    [[nodiscard]] static const std::string& currLang();
    [[nodiscard]] static int currLangIndex();
    // Makes `lang` current when it is supported; any other code changes nothing.
    static void SetLanguage(std::string_view lang);

    // Item swap: an item named "title@cn" becomes the item "title@en" of the same package while
    // the language is English. Nothing for a null item, a name without "@", a suffix that is the
    // current language or not a supported one, or a twin the package does not have.
    static void UseLanguage(std::shared_ptr<const uikit::UiPackageItem>& packageItem);
    // URL swap: a "ui://" URL of an item as the item swap does it; an "http…" address whose file
    // name ends in "@" + a supported language gets the current language's code instead
    // (".../banner@cn.png" -> ".../banner@en.png"). Other URLs stay.
    static void UseLanguage(std::string& itemURL);
    // Component pass: the child components built from package items first (depth first), then
    // this component's controller "lang" selects page currLangIndex(). Nothing for null.
    static void UseLanguage(uikit::UiComponent* comp);

    // Puts the item and URL swaps into the UI toolkit's hooks (images pass the item swap, loaders
    // the URL swap). Sprite creation and start-up install them; repeating does no harm.
    static void InstallUIHooks();
};

} // namespace Tankorb
