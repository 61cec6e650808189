#include "game/i18n/Languages.h"

#include "engine/core/StaticState.h"

#include <algorithm>

namespace Tankorb {
namespace {

struct LanguageState {
    std::string currLang = "cn";
    int currLangIndex = 0;
};

LanguageState& state() {
    static LanguageState s;
    return s;
}

engine::StaticState::Registrar registrar{[] { state() = LanguageState{}; }};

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

} // namespace Tankorb
