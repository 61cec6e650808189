/*
 * Chooses the tutorial step for the current chapter, opens its overlay and announces it.
 * GUIDE_NEXT drives the cycle through onGuideNext, and CheckGuide can also be called directly.
 * guideNow and shown_ describe the open step and are set only after an overlay has really opened.
 * Opening one can lead straight back into CheckGuide, so the order of marking, opening and
 * recording matters.
 */
#include "game/battle_ui/BattleUI_Guide.h"

#include "engine/core/StaticState.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/BattleUI_AmmoCount.h"
#include "game/battle_ui/BattleUI_BtnSkill.h"
#include "game/battle_ui/BattleUI_ChapterInfo.h"
#include "game/events/GameEvents.h"
#include "game/tutorial/GuideUI_Battle_Goal.h"
#include "game/tutorial/GuideUI_Battle_Shoot.h"
#include "game/tutorial/GuideUI_Battle_ShootBomb.h"
#include "game/tutorial/GuideUI_Battle_Skill.h"
#include "game/tutorial/GuideUI_Battle_TrialAmmo.h"
#include "game/tutorial/GuideUI_Battle_Tricks.h"
#include "game/tutorial/PlayerGuide.h"

#include <any>

namespace Tankorb {

namespace {
// stepsEnabled is static and outlives any single HUD, so it is registered for reset to its default
// of true.
engine::StaticState::Registrar resetBattleUIGuide{[] { BattleUI_Guide::stepsEnabled = true; }};
} // namespace

BattleUI_Guide::BattleUI_Guide(BattleUI* hud) : hud_(hud) {
    AddEventListener(GameEvents::GUIDE_NEXT, EventListener::Of<&BattleUI_Guide::onGuideNext>(this));
}

// GUIDE_DONE goes out before the new check, so listeners hear that the old step has ended before a
// GUIDE_SHOW for the next one.
void BattleUI_Guide::onGuideNext() {
    if (hasDispose)
        return;
    // Whatever opens next, the step that was open is over.
    DispatchEvent(GameEvents::GUIDE_DONE);
    CheckGuide();
}

void BattleUI_Guide::CheckGuide() {
    if (hasDispose)
        return;
    // Cleared before the early returns, so each of them leaves the state at no step open.
    guideNow = 0;
    shown_ = nullptr;
    const BattleCtrl* battle = BattleCtrl::inst();
    if (!battle || !stepsEnabled)
        return;
    PlayerGuide& guide = PlayerGuide::inst();
    bool isSkillEnergyFull = false;
    if (!guide.isGuideDone(PlayerGuide::GUIDE_BATTLE_USE_SKILL) && battle->levelId() == SKILL_GUIDE_LEVEL &&
        battle->subLevelId() == SKILL_GUIDE_SUB_LEVEL) {
        if (hud_ && hud_->btnSkill)
            hud_->btnSkill->SetEnergyFullForGuide();
        // Set even when the HUD has no skill button: it tells GetGuideBattle that the skill step's
        // conditions hold.
        isSkillEnergyFull = true;
    }
    if (BattleCtrl::mode != BattleCtrl::MODE_NORMAL)
        return;
    const int step = guide.GetGuideBattle(battle->chapterId(), isSkillEnergyFull);
    if (step == PlayerGuide::GUIDE_NONE)
        return;
    // Done before the overlay opens: a card that has nothing to show asks the tutorial to go on
    // at once, and must find its step behind it.
    guide.SetGuideDone(step);
    GuideBaseUI* overlay = openOverlay(step);
    // guideNow and shown_ are left untouched here. If the card for one step closed itself and a
    // nested check opened the next, they already describe that later step, and writing to them
    // would lose it.
    if (!overlay || overlay->hasDispose)
        return; // nothing shown; what the card's own look found next was opened and announced
    // Recorded before the event, so a listener that reads guideNow gets the step being announced.
    guideNow = step;
    shown_ = overlay;
    DispatchEvent(GameEvents::GUIDE_SHOW, std::any(step));
}

GuideBaseUI* BattleUI_Guide::openOverlay(int step) {
    uikit::UiObject* panel = hud_ && hud_->chapterInfo ? hud_->chapterInfo->obj : nullptr;
    BattleUI* hud = hud_;
    switch (step) {
    case PlayerGuide::GUIDE_BATTLE_GOAL_INTRO:
        return GuideBaseUI::Open(new GuideUI_Battle_Goal(panel));
    case PlayerGuide::GUIDE_BATTLE_SHOOT_AMMO:
        // The control is looked up when the overlay asks for it, not now. The captured pointer is
        // compared with the current HUD before it is followed, because that HUD may be gone by
        // then; the overlay then gets null. The skill step does the same.
        return GuideBaseUI::Open(new GuideUI_Battle_Shoot(panel, [hud]() -> uikit::UiObject* {
            return BattleUI::inst() == hud && hud->ammoCount ? hud->ammoCount->obj : nullptr;
        }));
    case PlayerGuide::GUIDE_BATTLE_USE_SKILL:
        return GuideBaseUI::Open(new GuideUI_Battle_Skill(panel, [hud]() -> uikit::UiObject* {
            return BattleUI::inst() == hud && hud->btnSkill ? hud->btnSkill->obj : nullptr;
        }));
    case PlayerGuide::GUIDE_BATTLE_SHOOT_TRICKS:
        return GuideBaseUI::Open(new GuideUI_Battle_Tricks());
    case PlayerGuide::GUIDE_BATTLE_SHOOT_BOMB:
        return GuideBaseUI::Open(new GuideUI_Battle_ShootBomb(panel));
    case PlayerGuide::GUIDE_BATTLE_AMMO_TRIAL_2:
    case PlayerGuide::GUIDE_BATTLE_AMMO_TRIAL_3:
    case PlayerGuide::GUIDE_BATTLE_AMMO_TRIAL_4:
    case PlayerGuide::GUIDE_BATTLE_AMMO_TRIAL_5:
        // Turns the step into the number in its name, which relies on the four ids being
        // consecutive: GUIDE_BATTLE_AMMO_TRIAL_4 is 2 past the first, and 2 + 2 gives 4.
        return GuideBaseUI::Open(
            new GuideUI_Battle_TrialAmmo(panel, step - PlayerGuide::GUIDE_BATTLE_AMMO_TRIAL_2 + 2));
    default:
        return nullptr;
    }
}

// shown_ is compared with the registry's current overlay before it is used, since the registry
// owns it and may have replaced it. An overlay opened by someone else stays open.
void BattleUI_Guide::Dispose() {
    if (hasDispose)
        return;
    // The overlay of a step this HUD opened does not outlive it.
    if (shown_ && GuideBaseUI::current() == shown_)
        shown_->hide({});
    shown_ = nullptr;
    hud_ = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb
