// The current language of the game: Chinese ("cn") or English ("en").
// Still to come with the UI toolkit: the UseLanguage hooks that swap "@"-suffixed package items
// and web images for the current language's twin, and the pass that sets every component's
// "lang" controller to currLangIndex().
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
};

} // namespace Tankorb
