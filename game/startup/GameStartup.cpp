#include "game/startup/GameStartup.h"

#include "engine/core/StaticState.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/ads/DesktopAdView.h"
#include "game/audio/GameAudio.h"
#include "game/battle_ui/BattleUI.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoTixianWin.h"
#include "game/cash/HongbaoWindows.h"
#include "game/cash/HwHongbao_TixianWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/PlayerCashTask.h"
#include "game/cash/WechatUserRecord.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/events/GameEvents.h"
#include "game/i18n/Languages.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/MainUI_TankInShow.h"
#include "game/player/PlayerLabTask.h"
#include "game/sdk/pc/ADPc.h"
#include "game/service/ServiceWindows.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "game/ui/UIFrameDriver.h"
#include "game/util/WebManager.h"
#include "uikit/UiButton.h"
#include "uikit/UiPackage.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextField.h"

#include <memory>

namespace Tankorb {
namespace {

// The screen of the current scene; replacing it disposes the previous one. Never destroyed at
// exit (a screen's destructor reaches the UI root and the event bus, which may be gone by then);
// StaticState resets it.
struct Screens {
    std::unique_ptr<MainUI> main;
    std::unique_ptr<BattleUI> battle;
};
Screens& screens() {
    static auto* s = new Screens();
    return *s;
}

engine::StaticState::Registrar resetScreens{[] { GameStartup::Reset(); }};

void showMainScreen() {
    screens().battle.reset();
    screens().main.reset(); // the old screen goes before the new one is built
    screens().main = std::make_unique<MainUI>();
}

void showBattleScreen(int sceneId) {
    screens().main.reset();
    screens().battle.reset();
    screens().battle = std::make_unique<BattleUI>(sceneId);
}

// The toolkit and the layers, set up on the controller's object so that the UI runs every frame
// in every scene and web pictures load.
void setUpUI(GameCtrl& ctrl) {
    BaseWindow::eventNameOnOpen = std::string(GameEvents::WINDOW_OPENED);
    uikit::UiRoot& root = uikit::UiRoot::inst();
    root.setContentScale({uikit::UiRoot::kDesignWidth, uikit::UiRoot::kDesignHeight},
                         uikit::UiScaleMode::MatchWidthOrHeight);
    root.setScreenSize(engine::Engine::get().renderer().screenSize());
    uikit::UiTextField::setDefaultFont("DIN-Medium");
    // The layers exist from now on, below everything the game opens.
    (void)LayerManager::getInst();
    GameCtrl::layerChildCount = [](std::string_view layer) {
        return LayerManager::getInst().childCount(layer);
    };
    // The loading window, the exit confirmation and the cash layer's tips.
    InstallServiceWindows();
    // The withdrawal windows, for the buttons that lead to them.
    HongbaoTixianWin::InstallShowHook();
    HwHongbao_TixianWin::InstallShowHook();
    Languages::InstallUIHooks();
    // Button sounds are package sound items, played like every short sound (muted with it).
    uikit::UiButton::setSoundPlayer([](const std::string& url) {
        const uikit::UiPackageItem* item = uikit::UiPackage::getItemByUrl(url);
        if (item != nullptr && item->type == uikit::UiItemType::Sound)
            GameAudio::PlayShortSound(engine::Engine::get().resources().loadClip(item->assetPath));
    });
    engine::GameObject& object = ctrl.gameObject();
    if (object.getBehaviour<UIFrameDriver>() == nullptr)
        object.addBehaviour<UIFrameDriver>();
    if (object.getBehaviour<WebManager>() == nullptr)
        object.addBehaviour<WebManager>();
}

// The cash layer listens to the player models: balance changes report to the cash server, lab
// tasks pay cash points only while the layer is on, sign-ins and challenge runs count for the
// cash tasks, a read of the player at start makes the red-packet events owed again, and the
// newcomer and lab-task packets open their windows. Before all that, a login record left in the
// save file by an older build moves to the credential store.
void connectModels() {
    // A login record an older build kept in the save file leaves it before anything is saved.
    WechatUserRecord::MoveFromPreferences();
    HongbaoData::Init();
    HongbaoWindows::Install();
    PlayerCashTask::ListenToPlayerModels();
    PlayerLabTask::isCashLayerEnabled = [] { return PlayerCashPoint::isEnabled; };
}

} // namespace

void GameStartup::Install() {
    GameCtrl::setUpUI = setUpUI;
    GameCtrl::connectModels = connectModels;
    TankorbUI::createMainScreen = showMainScreen;
    TankorbUI::createBattleScreen = showBattleScreen;
    Qs::ADPc::presentAd = [](std::string adName, Qs::AdPresentation::Kind kind, float x, float y, float w,
                             float h) -> std::unique_ptr<Qs::AdPresentation> {
        return std::make_unique<DesktopAdView>(std::move(adName), kind, x, y, w, h);
    };
    // Start-up timing (scripts/first-frame-ratio): the first frame that shows the main screen
    // complete, with the level panel, the tank on its stand and the start buttons.
    if (engine::Engine::exists())
        engine::Engine::get().watchFrameMark("main screen complete", [] {
            const MainUI* main = mainUI();
            return main && !main->hasDispose && main->playerInfos && main->tankShow &&
                   main->tankShow->tankModel() && main->startGames && main->startGames->obj &&
                   main->startGames->obj->visible();
        });
}

MainUI* GameStartup::mainUI() {
    return screens().main.get();
}
BattleUI* GameStartup::battleUI() {
    // A HUD closed by its pause or result window (BattleUI::Close) waits here for the next
    // screen, which deletes it; it is no longer the screen shown.
    BattleUI* hud = screens().battle.get();
    return hud && !hud->hasDispose ? hud : nullptr;
}

void GameStartup::Reset() {
    screens().main.reset();
    screens().battle.reset();
    Qs::ADPc::presentAd = nullptr;
}

} // namespace Tankorb
