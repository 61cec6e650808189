// The battle HUD: the screen over a battle scene (package component "BattleUI" on the layer
// "Sprite"). It shows the run's progress, the shells left and the skill gauge, turns touches of
// the shooting area ("shoot") into shots, and is the sequencer of the run: its chapter panel
// for the battle mode (normal, endless or challenge) picks the chapters, loads them one after
// another and opens the windows that follow each verdict. "btnPause" opens the pause window,
// whose way out closes the HUD and goes back to the main scene; "btnPass" (developer builds
// only) wins the current chapter. A banner ad stands at the foot while the HUD is open.
//
// Made by the start-up unit when a battle scene is up (TankorbUI::ShowBattleUI), which owns it;
// BattleUI::Close() disposes the open HUD (the result and pause windows call it before they go
// back to the main scene), and the owner deletes it with the next screen.
#pragma once

#include "game/ui/BaseSprite.h"

#include <any>

namespace uikit {
struct UiPointerEvent;
}

namespace Tankorb {

class AD_Banner;
class BattleUI_AmmoCount;
class BattleUI_BtnSkill;
class BattleUI_ChapterInfo;
class BattleUI_Guide;
class BattleUI_MiaoZhun;

class BattleUI : public BaseSprite {
public:
    // The store key (bare, no prefix) of the skill energy gauge that the HUD fills and spends.
    static constexpr const char* SKILL_ENERGY_KEY = "skillEnergy";

    explicit BattleUI(int sceneId);
    ~BattleUI() override;
    BattleUI(const BattleUI&) = delete;
    BattleUI& operator=(const BattleUI&) = delete;

    // The open HUD, or null.
    [[nodiscard]] static BattleUI* inst();
    // Disposes the open HUD (nothing when none is open).
    static void Close();
    // The tutorial check after a chapter load, a shot or a skill: with no particular step named,
    // it always asks the checkers to look again ("GUIDE_NEXT").
    static void CheckNextGuide();

    [[nodiscard]] int sceneId() const { return sceneId_; }

    void Dispose() override;

    // Components (children of this screen; null when its UI lacks them).
    BattleUI_ChapterInfo* chapterInfo = nullptr;
    BattleUI_BtnSkill* btnSkill = nullptr;
    BattleUI_AmmoCount* ammoCount = nullptr;
    BattleUI_MiaoZhun* miaoZhun = nullptr;
    BattleUI_Guide* guide = nullptr;
    AD_Banner* banner = nullptr;

private:
    void onUIComplete();
    void onChapterVictory();
    void onChapterLoaded();
    void onTouchShoot(uikit::UiPointerEvent& event);

    int sceneId_;
};

} // namespace Tankorb
