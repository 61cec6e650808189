/*
 * Holds what the result windows share: ad handling, a one-time start guard, the exit to the main
 * scene and small helpers for named children. A derived window adds its ads while it builds its
 * body, calls StartOnce before it acts on a choice, and leaves through BackToMainScene, directly
 * or by the deferred callback. Another window opening closes the ads for good, and the list of
 * covering windows stops a native ad from being shown late.
 */
#include "game/battle_ui/BattleResultWin.h"

#include "engine/core/Log.h"
#include "game/ads/AD_Plaque.h"
#include "game/ads/AD_YuanSheng.h"
#include "game/ads/AdNames.h"
#include "game/battle_ui/BattleUI.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventListener.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>
#include <string>

namespace Tankorb {

BattleResultWin::BattleResultWin() {
    AddEventListener(GameEvents::WINDOW_OPENED, EventListener::Of<&BattleResultWin::onWindowOpened>(this));
}

void BattleResultWin::onWindowOpened(const std::any& sender) {
    // The pointer form of any_cast yields null for another type and does not throw, so an event
    // whose sender is not held as exactly BaseWindow* is ignored.
    const BaseWindow* const* opened = std::any_cast<BaseWindow*>(&sender);
    if (opened == nullptr || *opened == nullptr || *opened == this)
        return; // this window's own opening
    // Entries are not removed when their window closes, so the pointers may dangle; isCovered has
    // to filter them.
    coveringWindows_.push_back(*opened);
    CloseAds();
}

bool BattleResultWin::isCovered() const {
    // IsAlive must be asked first, since only a living window may be dereferenced for hasDispose.
    return std::any_of(coveringWindows_.begin(), coveringWindows_.end(),
                       [](const BaseWindow* w) { return BaseWindow::IsAlive(w) && !w->hasDispose; });
}

void BattleResultWin::AddYuanSheng() {
    adYuanSheng =
        AddComp(new AD_YuanSheng(GetChild("bannerAD"), std::string(AdNames::YUANS_BATTLE_RESULT), false));
}

void BattleResultWin::ShowYuanSheng() {
    if (adYuanSheng && !hasDispose && !isCovered())
        adYuanSheng->ShowAD();
}

void BattleResultWin::AddPlaque(std::string_view adName, bool show) {
    adPlaque = AddComp(new AD_Plaque(std::string(adName), show));
}

// Each member is nulled before its ad is closed, so a repeated or nested call finds nothing left
// to close. This lets the event handler, the exit and Dispose all call it freely.
void BattleResultWin::CloseAds() {
    if (AD_Plaque* plaque = std::exchange(adPlaque, nullptr))
        plaque->CloseAD();
    if (AD_YuanSheng* yuanSheng = std::exchange(adYuanSheng, nullptr))
        yuanSheng->CloseAD();
}

void BattleResultWin::BackToMainScene() {
    CloseAds();
    CloseImmediate();
    BattleUI::Close();
    GameCtrl::GoMainScene({});
}

void BattleResultWin::Dispose() {
    if (hasDispose)
        return;
    CloseAds(); // before the children (the ad components) are disposed
    BaseWindow::Dispose();
}

// The flag is not reset here, so a window that has started one action refuses the others from then
// on.
bool BattleResultWin::StartOnce() {
    if (started || hasDispose)
        return false;
    started = true;
    return true;
}

void BattleResultWin::SetController(std::string_view name, int page) {
    if (uikit::UiController* c = comp ? comp->getController(name) : nullptr)
        c->setSelectedIndex(page);
}

// Returns -1 when the body or the controller is missing, which cannot be mistaken for page 0.
int BattleResultWin::ControllerPage(std::string_view name) const {
    const uikit::UiController* c = comp ? comp->getController(name) : nullptr;
    return c ? c->selectedIndex() : -1;
}

void BattleResultWin::OnClick(std::string_view child, std::function<void()> handler) {
    if (uikit::UiObject* o = GetChild(child))
        o->onClick(std::move(handler));
}

void BattleResultWin::SetText(std::string_view child, std::string_view text) {
    if (uikit::UiObject* o = GetChild(child))
        o->setText(text);
}

void BattleResultWin::SetTextCentred(std::string_view child, std::string_view text) {
    if (uikit::UiObject* o = GetChild(child)) {
        // The text goes in before the width is read, because the width may follow from it. In a
        // body 600 wide, a text of 200 lands at x = 200.
        o->setText(text);
        if (win)
            o->setX((win->width() - o->width()) * 0.5f);
    }
}

// The callback holds a bare pointer and may run after the window is gone, so it checks IsAlive
// before it reads any member.
std::function<void()> BattleResultWin::BackToMainSceneLater() {
    return [this] {
        if (BaseWindow::IsAlive(this) && !hasDispose)
            BackToMainScene();
    };
}

int BattleResultWin::TankAward(int tankId) {
    const DOTank* tank = DataConfig::GetTank(tankId);
    return tank ? static_cast<int>(tank->award_Vectory) : 0;
}

int BattleResultWin::TankAwardInUse() {
    return TankAward(PlayerData::me().usingTankId());
}

std::string BattleResultWin::TimesText(uint64_t amount) {
    return fmt::format("x{}", amount);
}

std::string BattleResultWin::TankBonusText(int64_t bonus) {
    const std::string format = GameStrings::Get("fmtBattleSuccTankAward");
    // The pattern is known only at run time, so a bad placeholder shows up as an exception; the
    // raw pattern is then returned and the window still gets a text.
    try {
        return fmt::format(fmt::runtime(format), bonus);
    } catch (const std::exception& e) {
        engine::logf("fmtBattleSuccTankAward does not format: {}", e.what());
        return format;
    }
}

} // namespace Tankorb
