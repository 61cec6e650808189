/*
 * Turns one stored energy number into what the skill button shows and what a tap does. Energy
 * gains raise the number and refreshGauge() redraws the fill, the dark cover and the video offer
 * from it. A tap starts the video while the offer is shown and otherwise spends a full gauge; both
 * ways end in useSkill(), which empties the store and arms the skill in the battle controller. The
 * next shot then stops the sound, hides the effect and redraws the gauge.
 */
#include "game/battle_ui/BattleUI_BtnSkill.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/BattleUI_Effect.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/service/TipFloatWin.h"
#include "game/store/PlayerPrefs.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"
#include "uikit/UiImage.h"
#include "uikit/UiTransition.h"

#include <algorithm>
#include <string>

namespace Tankorb {
namespace {
// UI units per effect unit of the gauge's glow and of the skill's burst in the graph "effect".
constexpr float kFullEffectScale = 80.0f;
constexpr float kSkillEffectScale = 90.0f;
} // namespace

BattleUI_BtnSkill::BattleUI_BtnSkill(uikit::UiObject* obj) : BaseComponent(obj) {
    const BattleCtrl* ctrl = BattleCtrl::inst();
    if (ctrl && ctrl->isUsingRobot()) {
        if (uikit::UiController* skill = comp ? comp->getController("skill") : nullptr)
            skill->setSelectedIndex(1);
    } else if (uikit::UiTransition* turn = comp ? comp->getTransition("turn") : nullptr) {
        turn->play({}, -1);
    }
    // The returned id is kept so that Dispose() can take the handler off again; it captures this
    // component.
    if (this->obj)
        clickListener_ = this->obj->onClick([this] { onClick(); });
    AddEventListener(GameEvents::ENERGY_GET, EventListener::Of<&BattleUI_BtnSkill::onEnergyGet>(this));
    AddEventListener(GameEvents::CHAPTER_LOADED, EventListener::Of<&BattleUI_BtnSkill::refreshVisible>(this));
    AddEventListener(GameEvents::FU_HUO, EventListener::Of<&BattleUI_BtnSkill::refreshVisible>(this));
    AddEventListener(GameEvents::SHOOTED, EventListener::Of<&BattleUI_BtnSkill::onShooted>(this));
    if (uikit::UiObject* effect = GetChild("effect"))
        effect->setVisible(false);
    // Its own button stays out of sight: the offer is "play" and "freeSkill", and a tap of the
    // skill button starts the video (onClick).
    btnVideo = AddComp(new AD_VideoButtion(
        nullptr, std::string(AdNames::VIDEO_FREE_SKILL), [this](bool watched) { onVideoFinished(watched); },
        [this](bool ready) { onVideoReady(ready); }));
    btnVideo->AutoRefresh();
    // Comes after the effect was hidden above. As gauge_ starts at -1, energy already stored at
    // 100 or more counts as newly full here and lights the glow at once.
    refreshGauge();
}

int BattleUI_BtnSkill::Energy() {
    return PlayerPrefs::GetInt(BattleUI::SKILL_ENERGY_KEY, 0);
}

void BattleUI_BtnSkill::SetEnergy(int value) {
    PlayerPrefs::SetInt(BattleUI::SKILL_ENERGY_KEY, value);
}

void BattleUI_BtnSkill::refreshGauge() {
    // Stored energy of 40 gives 0.4. Energy may exceed the full mark: 130 gives 1.3, which counts
    // as full and is drawn as 1.
    float g = static_cast<float>(Energy()) / static_cast<float>(ENERGY_FULL);
    const bool full = g >= 1.0f;
    if (uikit::UiObject* dark = GetChild("dark"))
        dark->setVisible(!full);
    if (full) {
        g = 1.0f;
        showVideoOffer(false);
    } else {
        const BattleCtrl* ctrl = BattleCtrl::inst();
        showVideoOffer(videoReady && !(ctrl && ctrl->isUseSkill()));
    }
    // The previous fill is saved before it is overwritten, because the glow belongs to the change
    // and not to the state: 0.8 to 1 starts it, 1 to 1 does not.
    const float old = gauge_;
    gauge_ = g;
    if (auto* energy = GetChild("energy") ? GetChild("energy")->as<uikit::UiImage>() : nullptr)
        energy->setFillAmount(g);
    if (full && old < 1.0f) {
        // It has just become full: the glow round the button.
        if (uikit::UiObject* effect = GetChild("effect")) {
            effect->setVisible(true);
            BattleUI_Effect::Show(effect->as<uikit::UiGraph>(), BattleUI_Effect::Source::General,
                                  std::string(AssetNames::EFFECT_TANK_AT_BIRTH), kFullEffectScale, false);
        }
    }
}

void BattleUI_BtnSkill::showVideoOffer(bool show) {
    offerShown_ = show;
    if (uikit::UiObject* play = GetChild("play"))
        play->setVisible(show);
    if (uikit::UiObject* free = GetChild("freeSkill"))
        free->setVisible(show);
    // "breath" runs for as long as "play" shows.
    if (uikit::UiTransition* breath = comp ? comp->getTransition("breath") : nullptr) {
        // The isPlaying() checks keep repeated refreshes from restarting a loop that is already
        // running.
        if (show && !breath->isPlaying())
            breath->play({}, -1);
        else if (!show && breath->isPlaying())
            breath->stop();
    }
}

void BattleUI_BtnSkill::refreshVisible() {
    const BattleCtrl* ctrl = BattleCtrl::inst();
    SetVisible(ctrl && ctrl->ammoCount() > 0);
}

void BattleUI_BtnSkill::onClick() {
    BattleCtrl* ctrl = BattleCtrl::inst();
    // While a skill is in use a tap does nothing, so neither the energy nor a video can be spent
    // on a second one.
    if (!ctrl || ctrl->isUseSkill() || hasDispose)
        return;
    // The offer takes precedence over the gauge. refreshGauge() withdraws it when the gauge is
    // full, which lets the tap reach the energy branch.
    if (offerShown_) {
        if (btnVideo)
            btnVideo->onClickMe();
        return;
    }
    if (Energy() >= ENERGY_FULL) {
        useSkill(false);
        BattleUI::CheckNextGuide();
        return;
    }
    new TipFloatWin(GameStrings::Get("needMoreEnergy"), TIP_SECONDS);
}

// Does not check the energy itself: onClick() has done so, and a watched video needs none. Either
// way the store drops to 0, so a video watched at 60 energy uses up those 60 as well. The drawn
// fill keeps its old value until the next refreshGauge(), for example after the shot.
void BattleUI_BtnSkill::useSkill(bool isAd) {
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (!ctrl)
        return;
    GameCtrl::PlayMusic(std::string(AssetNames::SOUND_SKILL_READY));
    SetEnergy(0);
    if (uikit::UiObject* effect = GetChild("effect")) {
        effect->setVisible(true);
        BattleUI_Effect::Show(effect->as<uikit::UiGraph>(), BattleUI_Effect::Source::Battle,
                              std::string(AssetNames::EFFECT_SKILL_BUTTON), kSkillEffectScale, false);
    }
    ctrl->UseSkill(isAd);
    showVideoOffer(false);
}

void BattleUI_BtnSkill::onEnergyGet(const std::any& n) {
    int gained = 0;
    // The pointer form of any_cast gives null instead of throwing when the event carries no int;
    // the gain then stays 0.
    if (const int* value = std::any_cast<int>(&n))
        gained = *value;
    // The gain is limited to the range from 0 to ENERGY_MAX_ONCE, so a negative value cannot take
    // energy away.
    SetEnergy(Energy() + std::max(0, std::min(DataConfig::ENERGY_MAX_ONCE, gained)));
    refreshGauge();
}

void BattleUI_BtnSkill::onShooted() {
    GameCtrl::StopMusic(std::string(AssetNames::SOUND_SKILL_READY));
    if (uikit::UiObject* effect = GetChild("effect"))
        effect->setVisible(false);
    // Runs after the effect was hidden, since it may show the effect again if the gauge has just
    // become full.
    refreshGauge();
    refreshVisible();
}

void BattleUI_BtnSkill::onVideoReady(bool ready) {
    videoReady = ready;
    if (!ready) {
        showVideoOffer(false);
        return;
    }
    const BattleCtrl* ctrl = BattleCtrl::inst();
    // Applies the same conditions as refreshGauge(), because a video can become ready at a moment
    // when no gauge redraw follows.
    if (!offerShown_ && !(ctrl && ctrl->isUseSkill()) && Energy() < ENERGY_FULL)
        showVideoOffer(true);
}

void BattleUI_BtnSkill::onVideoFinished(bool watched) {
    if (watched)
        useSkill(true);
}

void BattleUI_BtnSkill::SetEnergyFullForGuide() {
    SetEnergy(ENERGY_FULL);
    // onClick() ignores taps while a skill is in use, so the flag has to go for the tutorial's tap
    // to work.
    if (BattleCtrl* ctrl = BattleCtrl::inst())
        ctrl->ClearUsingSkill();
    refreshGauge();
}

void BattleUI_BtnSkill::Dispose() {
    if (hasDispose)
        return;
    // An id of 0 means that no handler was registered.
    if (obj && clickListener_ != 0)
        obj->removeListener(clickListener_);
    clickListener_ = 0;
    btnVideo = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb
