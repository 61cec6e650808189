#include "game/menus/NewTankWin.h"

#include "game/ads/ADUtils.h"
#include "game/ads/AdNames.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoUnlockTankFreeWin.h"
#include "game/cash/HongbaoUnlockTankWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerGoldDiam.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>
#include <string>
#include <utility>

namespace Tankorb {

NewTankWin::NewTankWin(Callback cbOnClose_) : cbOnClose(std::move(cbOnClose_)) {
    createUI(
        "Tankorb", "NewTankWinUI", [this] { onUIComplete(); }, true, true, true);
}

void NewTankWin::onUIComplete() {
    ADUtils::CloseAd(AdNames::YUANS_MSG);
    ADUtils::CloseAd(AdNames::YUANS_TX_MSG);
    DispatchEvent(GameEvents::GUIDE_DONE);
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (hasDispose)
        return; // a listener of the tutorial's event closed everything

    tankId = PlayerData::me().unlockTankId;
    const DOTank* tank = DataConfig::GetTank(tankId);
    if (!tank) {
        // At once, without the closing animation: the opening animation has not started yet.
        if (Callback done = std::exchange(cbOnClose, nullptr))
            done();
        if (!hasDispose)
            CloseImmediate();
        return;
    }

    if (uikit::UiObject* icon = GetChild("tank"))
        icon->setIcon(TankorbUI::UI_ItemUrl(tank->icon));
    if (uikit::UiObject* name = GetChild("name"))
        name->setText(tank->name());
    if (uikit::UiObject* power = GetChild("power"))
        power->setText(std::to_string(tank->id + 50));

    payout_ = static_cast<uint64_t>(tank->freeDiamond_newTank > 0 ? tank->freeDiamond_newTank : 0);
    diamondCount.Set(payout_);
    const bool haveDiam = !diamondCount.isZero();
    if (uikit::UiObject* diam = GetChild("diam"))
        diam->setText(fmt::format("x{}", diamondCount.ToShortString()));
    if (uikit::UiController* c = comp ? comp->getController("haveDiam") : nullptr)
        c->setSelectedIndex(haveDiam ? 1 : 0);
    goldDiam = AddComp(new PlayerGoldDiam(GetChild("gold_diam"), haveDiam));

    btnOK = GetChild("btnOK");
    if (btnOK)
        btnOK->onClick([this] { onClickOK(); });

    checkTankHongbao();

    if (tankId == TANK_ID_REACH_GOAL && PlayerCashPoint::isEnabled)
        HongbaoData::SendReachGoalEventRequest({});
}

void NewTankWin::checkTankHongbao() {
    if (!PlayerCashPoint::isEnabled || !PlayerCashPoint::CanGetTankHongbao(tankId))
        return;
    // Tank 2 and every tank from 7 on pay a red packet over this window; opening it marks the
    // packet collected for the tank.
    const float cash = PlayerCashPoint::inst().cashOfUnlockTank.GetNext();
    if (cash <= 0.0f)
        return;
    auto onClose = [id = tankId](bool opened) {
        if (opened)
            PlayerCashPoint::inst().setGotForUnlockTank(id);
    };
    if (tankId == PlayerCashPoint::TANK_ID_START_TO_GET_CASH)
        HongbaoUnlockTankFreeWin::Show(cash, onClose);
    else
        HongbaoUnlockTankWin::Show(cash, onClose);
}

void NewTankWin::onClickOK() {
    if (confirmed_ || hasDispose)
        return;
    confirmed_ = true;
    if (diamondCount.isZero() || !goldDiam) {
        closeWindow();
        return;
    }
    if (btnOK)
        btnOK->setVisible(false);
    goldDiam->flyDiamond(GetChild("diam/icon"), [this] {
        // The diamonds were added when the flight started: the bar now shows the new balance.
        goldDiam->SetPlayerInfos();
        goldDiam->ShowEffectDiamond([this] { closeWindow(); });
    });
    // Credited at once: whatever happens to the window now, the payout is the player's. (The
    // whole-number form: it counts for the lab task "getDiamonds".)
    PlayerData::me().AddDiamond(payout_);
}

void NewTankWin::closeWindow() {
    if (Callback done = std::exchange(cbOnClose, nullptr))
        done();
    if (!hasDispose)
        Close();
}

} // namespace Tankorb
