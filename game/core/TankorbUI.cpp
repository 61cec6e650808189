#include "game/core/TankorbUI.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/Languages.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTranslation.h"

namespace Tankorb {
namespace {
std::string& appliedStrings() {
    static auto* name = new std::string();
    return *name;
}

engine::StaticState::Registrar resetUI{[] { TankorbUI::Reset(); }};

constexpr const char* kPackage = "Tankorb";

// The package of that name, loaded from "UI/<name>" on first use; it registers under the name its
// file gives ("Tankorb").
void loadPackage(std::string_view pkgName) {
    std::string path = "UI/" + std::string(pkgName);
    if (uikit::UiPackage::getByName(path) != nullptr || uikit::UiPackage::getByName(pkgName) != nullptr)
        return;
    (void)uikit::UiPackage::add(path);
}
} // namespace

void TankorbUI::Reset() {
    appliedStrings().clear();
    createMainScreen = nullptr;
    createBattleScreen = nullptr;
}

void TankorbUI::ShowMainUI() {
    // A battle may have changed the gravity; the menu's scene objects fall normally again.
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current())
        world->setGravity(glm::vec3(0.0f, -9.8f, 0.0f));
    if (createMainScreen)
        createMainScreen();
    GameCtrl::StopAllMusic();
    GameCtrl::PlayMusic(std::string(AssetNames::MUSIC_MAIN));
}

void TankorbUI::ShowBattleUI(int sceneId) {
    if (createBattleScreen)
        createBattleScreen(sceneId);
    GameCtrl::StopAllMusic();
    GameCtrl::PlayMusic(AssetNames::MusicOfFortress(sceneId));
}

void TankorbUI::SetCurrentLanguage() {
    std::string name = "UIStrings_" + Languages::currLang();
    auto text = engine::Engine::get().resources().loadText(name);
    if (!text)
        return;
    // The toolkit translates components as it builds them, so no item keeps a "translated" mark
    // to clear: every component built from now on takes its texts from the new source.
    std::string error = uikit::UiTranslation::setSource(*text, name);
    if (!error.empty()) {
        engine::log(error);
        return;
    }
    appliedStrings() = name;
}

std::string TankorbUI::UI_ItemUrl(std::string_view uiName) {
    return UI_ItemUrl(kPackage, uiName);
}

std::string TankorbUI::UI_ItemUrl(std::string_view pkgName, std::string_view uiName) {
    loadPackage(pkgName);
    return uikit::UiPackage::getItemUrl(pkgName, uiName);
}

std::shared_ptr<engine::AudioClip> TankorbUI::UI_AudioUrl(std::string_view uiName) {
    return UI_AudioUrl(kPackage, uiName);
}

std::shared_ptr<engine::AudioClip> TankorbUI::UI_AudioUrl(std::string_view pkgName, std::string_view uiName) {
    loadPackage(pkgName);
    const uikit::UiPackage* pkg = uikit::UiPackage::getByName(pkgName);
    auto item = pkg ? pkg->item(uiName) : nullptr;
    if (!item || item->type != uikit::UiItemType::Sound)
        return nullptr;
    return engine::Engine::get().resources().loadClip(item->assetPath);
}

const std::string& TankorbUI::appliedUIStrings() {
    return appliedStrings();
}

} // namespace Tankorb
