#include "game/core/TankorbUI.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "game/battle_ui/BattleUI.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/Languages.h"
#include "game/menus/MainUI.h"
#include "game/ui/BaseSprite.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTranslation.h"

#include <fmt/format.h>

namespace Tankorb {
namespace {
// The screen of the current scene; replacing it disposes the previous one. Never destroyed at
// exit (a screen's destructor reaches the UI root and the event bus, which may be gone by then);
// StaticState resets it.
struct Screens {
    std::unique_ptr<MainUI> main;
    std::unique_ptr<BattleUI> battle;
    std::string uiStrings;
};
Screens& screens() {
    static auto* s = new Screens();
    return *s;
}

engine::StaticState::Registrar resetUI{[] { TankorbUI::Reset(); }};

constexpr const char* kPackage = "Tankorb";
} // namespace

void TankorbUI::Reset() {
    screens().main.reset();
    screens().battle.reset();
    screens().uiStrings.clear();
}

void TankorbUI::ShowMainUI() {
    // A battle may have changed the gravity; the menu's scene objects fall normally again.
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current())
        world->setGravity(glm::vec3(0.0f, -9.8f, 0.0f));
    screens().battle.reset();
    screens().main.reset(); // the old screen goes before the new one is built
    screens().main = std::make_unique<MainUI>();
    GameCtrl::StopAllMusic();
    GameCtrl::PlayMusic("bgm");
}

void TankorbUI::ShowBattleUI(int sceneId) {
    screens().main.reset();
    screens().battle.reset();
    screens().battle = std::make_unique<BattleUI>(sceneId);
    GameCtrl::StopAllMusic();
    GameCtrl::PlayMusic(fmt::format("Sound_environment_{}", sceneId));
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
    screens().uiStrings = name;
}

std::string TankorbUI::UI_ItemUrl(std::string_view uiName) {
    return UI_ItemUrl(kPackage, uiName);
}

std::string TankorbUI::UI_ItemUrl(std::string_view pkgName, std::string_view uiName) {
    BaseSprite::LoadPackage(pkgName);
    return uikit::UiPackage::getItemUrl(pkgName, uiName);
}

std::shared_ptr<engine::AudioClip> TankorbUI::UI_AudioUrl(std::string_view uiName) {
    return UI_AudioUrl(kPackage, uiName);
}

std::shared_ptr<engine::AudioClip> TankorbUI::UI_AudioUrl(std::string_view pkgName, std::string_view uiName) {
    BaseSprite::LoadPackage(pkgName);
    const uikit::UiPackage* pkg = uikit::UiPackage::getByName(pkgName);
    auto item = pkg ? pkg->item(uiName) : nullptr;
    if (!item || item->type != uikit::UiItemType::Sound)
        return nullptr;
    return engine::Engine::get().resources().loadClip(item->assetPath);
}

MainUI* TankorbUI::mainUI() {
    return screens().main.get();
}
BattleUI* TankorbUI::battleUI() {
    return screens().battle.get();
}
const std::string& TankorbUI::appliedUIStrings() {
    return screens().uiStrings;
}

} // namespace Tankorb
