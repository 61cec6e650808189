/*
 * Presents one reward and hands it to the callback once the player has confirmed and the window
 * has closed. The constructors store the reward before createUI, because onUIComplete fills the
 * controls from those members. Confirming leads through onClickOK to closeWindow, with the diamond
 * animations in between for that item type. The effect loads on its own and reaches the window
 * through alive_, so it may arrive after the window has been disposed.
 */
#include "game/battle_ui/CongratulationWin.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/ui/UiGraphEffect.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>
#include <utility>

namespace Tankorb {
namespace {
// An amount of 0 gives an empty text, so a reward without a count shows no "x0".
std::string congratulationAmountText(uint64_t amount) {
    return amount == 0 ? std::string() : fmt::format("x{}", LargeNum::ToShortString(amount));
}
} // namespace

CongratulationWin::CongratulationWin(CongratulationItemType itemType_, uint64_t amount_,
                                     RewardCallback callback_, std::string urlIcon_)
    : itemType(itemType_), amount(amount_), strAmount(congratulationAmountText(amount_)),
      callback(std::move(callback_)), urlIcon(std::move(urlIcon_)),
      alive_(std::make_shared<CongratulationWin*>(this)) {
    createUI(
        "Tankorb", "CongratulationWinUI", [this] { onUIComplete(); }, true, true, true);
}

// amoutShow is the balance for the diamond bar and is separate from the reward; setAmountShow
// records that it was given, so a balance of zero can be shown too.
CongratulationWin::CongratulationWin(CongratulationItemType itemType_, uint64_t amount_, LargeNum amoutShow_,
                                     RewardCallback callback_, std::string urlIcon_)
    : itemType(itemType_), amount(amount_), strAmount(congratulationAmountText(amount_)),
      amoutShow(amoutShow_), setAmountShow(true), callback(std::move(callback_)),
      urlIcon(std::move(urlIcon_)), alive_(std::make_shared<CongratulationWin*>(this)) {
    createUI(
        "Tankorb", "CongratulationWinUI", [this] { onUIComplete(); }, true, true, true);
}

void CongratulationWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_CONGRATULATION));

    // The bar starts hidden; a diamond reward shows it, with the balance to show when given.
    goldDiam = AddComp(new PlayerGoldDiam(GetChild("gold_diam"), false));
    if (itemType == CongratulationItemType::DIAMOND) {
        goldDiam->SetShow(true);
        if (setAmountShow)
            goldDiam->SetDiamond(amoutShow);
    }

    btnOK = GetChild("btnOK");
    if (btnOK)
        btnOK->onClick([this] { onClickOK(); });

    // The enum's numeric value is used as the page index, so the order of CongratulationItemType
    // must match the pages of the "itemType" controller.
    if (uikit::UiController* c = comp ? comp->getController("itemType") : nullptr)
        c->setSelectedIndex(static_cast<int>(itemType));

    if (uikit::UiObject* text = GetChild("amount"))
        text->setText(strAmount);
    if (uikit::UiObject* name = GetChild("name"))
        name->setText("");
    // Without a URL the icon keeps what the layout gives it.
    if (!urlIcon.empty())
        if (uikit::UiObject* icon = GetChild("icon"))
            icon->setIcon(urlIcon);

    showCongratulationEffect();
}

void CongratulationWin::showCongratulationEffect() {
    GameCtrl* ctrl = GameCtrl::inst();
    if (!ctrl)
        return;
    // Created before the load is requested, because the handler shows the effect through effects_
    // and does nothing without it.
    effects_ = AddComp(new UiGraphEffect("CongratulationWin_effect"));
    std::weak_ptr<CongratulationWin*> alive = alive_;
    ctrl->GetEffectPrefab(std::string(AssetNames::EFFECT_CONGRATULATION), [alive](TemplatePtr effect) {
        const auto self = alive.lock();
        if (!self || !effect || !engine::Engine::exists())
            return;
        // The shared pointer holds the window's address and does not own the window. A successful
        // lock means Dispose has not yet dropped alive_, so the address can be followed.
        CongratulationWin& w = **self;
        if (auto* graph = dynamic_cast<uikit::UiGraph*>(w.GetChild("effect")); graph && w.effects_)
            w.effects_->Show(*graph, *effect); // replaces what the graph showed
    });
}

void CongratulationWin::onClickOK() {
    // One confirmation: the button goes at once, and a second tap that still reaches it (in the
    // same frame) starts nothing.
    if (confirmed_ || hasDispose)
        return;
    confirmed_ = true;
    if (btnOK)
        btnOK->setVisible(false);
    // Rewards other than diamonds have nothing to animate and close at once. So does a diamond
    // reward without its bar, which would have nowhere to fly to.
    if (itemType != CongratulationItemType::DIAMOND || !goldDiam) {
        closeWindow();
        return;
    }
    // The steps are chained by callbacks: the diamonds fly from "fly", the bar plays its effect,
    // and then the window closes. The reward callback therefore waits for both animations.
    goldDiam->flyDiamond(GetChild("fly"), [this] { goldDiam->ShowEffectDiamond([this] { closeWindow(); }); });
}

void CongratulationWin::closeWindow() {
    // The handler may open the next window or leave the scene: copies, since the window is being
    // disposed.
    const RewardCallback done = callback;
    const CongratulationItemType type = itemType;
    const uint64_t value = amount;
    // Closed before the handler runs, so a window opened by the handler does not meet this one
    // still open. The handler receives the reward's amount, not the balance shown in the bar.
    Close();
    if (done)
        done(type, value);
}

void CongratulationWin::Dispose() {
    if (hasDispose)
        return;
    // Dropped before the base class takes the window apart, so an effect that arrives from here on
    // finds nothing to lock.
    alive_.reset();
    BaseWindow::Dispose();
}

} // namespace Tankorb
