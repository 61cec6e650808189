/*
 * Creates the HUD's UI asynchronously and, once it is there, turns its named children into working
 * components. The constructor only registers the instance and starts the creation; onUIComplete()
 * then builds the chapter panel for the battle mode, wires the buttons and the shooting area, and
 * finally announces the loaded chapter again. From then on touches and chapter events drive the
 * tutorial check, the aiming component and the victory burst. Dispose() undoes the registration
 * and drops the component pointers, and may be reached through Close() or the destructor.
 */
#include "game/battle_ui/BattleUI.h"

#include "engine/core/Log.h"
#include "game/ads/AD_Banner.h"
#include "game/ads/AdNames.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleUI_AmmoCount.h"
#include "game/battle_ui/BattleUI_BtnSkill.h"
#include "game/battle_ui/BattleUI_ChapterInfoEndless.h"
#include "game/battle_ui/BattleUI_ChapterInfoNormal.h"
#include "game/battle_ui/BattleUI_ChapterInfoTiaoZhan.h"
#include "game/battle_ui/BattleUI_Effect.h"
#include "game/battle_ui/BattleUI_Guide.h"
#include "game/battle_ui/BattleUI_MiaoZhun.h"
#include "game/battle_ui/PauseWin.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/tutorial/PlayerGuide.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"

#include <string>

namespace Tankorb {
namespace {
// The instance that inst() and Close() work on. The constructor of the latest HUD sets it, and
// Dispose() clears it.
BattleUI* openBattle = nullptr;
// The victory burst: UI units per effect unit in the HUD's graph "effect".
constexpr float kVictoryEffectScale = 90.0f;
} // namespace

BattleUI::BattleUI(int sceneId) : sceneId_(sceneId) {
    openBattle = this;
    // Until this callback runs, the component pointers are all null, so code that reaches the HUD
    // through inst() has to check them.
    createUIAsync("Tankorb", "BattleUI", [this] { onUIComplete(); });
    engine::log("BattleUI shown for scene " + std::to_string(sceneId));
}

BattleUI::~BattleUI() {
    if (!hasDispose)
        BattleUI::Dispose();
}

BattleUI* BattleUI::inst() {
    return openBattle;
}

// Disposes without deleting, as the object belongs to its owner. Dispose() clears openBattle, so a
// second call finds nothing to do.
void BattleUI::Close() {
    if (openBattle)
        openBattle->Dispose();
}

void BattleUI::CheckNextGuide() {
    PlayerGuide::CheckNextGuide({});
}

void BattleUI::onUIComplete() {
    const int mode = BattleCtrl::mode;
    // For the endless and challenge modes the mode number is itself the page index; every other
    // mode shows page 0.
    if (uikit::UiController* page = comp ? comp->getController("mode") : nullptr)
        page->setSelectedIndex(mode == BattleCtrl::MODE_ENDLESS || mode == BattleCtrl::MODE_TIAOZHAN ? mode
                                                                                                     : 0);

    // The endless panel calls loadChapter() in its own constructor, so loading can start before
    // the components below exist.
    if (mode == BattleCtrl::MODE_ENDLESS)
        chapterInfo = AddComp(new BattleUI_ChapterInfoEndless(GetChild("chapterInfoEndless")));
    else if (mode == BattleCtrl::MODE_TIAOZHAN)
        chapterInfo = AddComp(new BattleUI_ChapterInfoTiaoZhan(GetChild("chapterInfoTZ")));
    else
        chapterInfo = AddComp(new BattleUI_ChapterInfoNormal(GetChild("chapterInfo")));
    btnSkill = AddComp(new BattleUI_BtnSkill(GetChild("btnSkill")));
    ammoCount = AddComp(new BattleUI_AmmoCount(GetChild("paodan")));
    miaoZhun = AddComp(new BattleUI_MiaoZhun(GetChild("miaoZhun")));

    if (uikit::UiObject* pass = GetChild("btnPass")) {
        pass->setVisible(GameCtrl::isTestEnabled);
        pass->onClick([] {
            if (GameCtrl::isTestEnabled)
                if (BattleCtrl* ctrl = BattleCtrl::inst())
                    ctrl->doChapterSucc();
        });
    }
    if (uikit::UiObject* pause = GetChild("btnPause"))
        pause->onClick([] {
            // The callback captures nothing and goes through the static Close(), so it does not
            // depend on this HUD still being alive when the window calls it.
            new PauseWin([] {
                BattleUI::Close();
                GameCtrl::GoMainScene({});
            });
        });
    if (uikit::UiObject* shoot = GetChild("shoot"))
        shoot->onPointerDown([this](uikit::UiPointerEvent& event) { onTouchShoot(event); });

    if (mode == BattleCtrl::MODE_NORMAL)
        guide = AddComp(new BattleUI_Guide(this));

    AddEventListener(GameEvents::CHAPTER_VICTORY, EventListener::Of<&BattleUI::onChapterVictory>(this));
    AddEventListener(GameEvents::CHAPTER_LOADED, EventListener::Of<&BattleUI::onChapterLoaded>(this));
    // The first chapter may have arrived while the panel was being built, before the counter and
    // the skill button listened: they take it from this one.
    DispatchEvent(GameEvents::CHAPTER_LOADED);

    banner = AddComp(new AD_Banner(std::string(AdNames::BANNER_BANNER), true));
}

void BattleUI::onTouchShoot(uikit::UiPointerEvent& event) {
    CheckNextGuide();
    if (miaoZhun)
        miaoZhun->onTouch(event);
}

void BattleUI::onChapterLoaded() {
    CheckNextGuide();
}

void BattleUI::onChapterVictory() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_VICTORY));
    auto* graph = GetChild("effect") ? GetChild("effect")->as<uikit::UiGraph>() : nullptr;
    BattleUI_Effect::Show(graph, BattleUI_Effect::Source::Battle, std::string(AssetNames::EFFECT_VICTORY),
                          kVictoryEffectScale, true);
}

void BattleUI::Dispose() {
    // Close() and the destructor can both lead here; the flag makes the teardown run once.
    if (hasDispose)
        return;
    if (banner)
        banner->CloseAD();
    // A newer HUD may already have registered itself, and disposing the old one must not
    // unregister it.
    if (openBattle == this)
        openBattle = nullptr;
    // These pointers are only dropped, not deleted: the components were handed over with
    // AddComp(). The banner had to be closed above, while its pointer was still set.
    chapterInfo = nullptr;
    btnSkill = nullptr;
    ammoCount = nullptr;
    miaoZhun = nullptr;
    guide = nullptr;
    banner = nullptr;
    BaseSprite::Dispose();
}

} // namespace Tankorb
