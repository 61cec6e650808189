/*
 * Connects a carousel of tanks to the labels, the use button, the loan by video and the red-packet
 * button. Each selection runs showTank, which sets currentTankID, the tank that the click handlers
 * act on, and then works out through refreshHongbao whether a packet is due. Actions that change
 * the player's tanks save them and call Refresh, which draws the carousel and the middle tank
 * again. Results that arrive later, from a video or a packet window, carry the tank id they began
 * with.
 */
#include "game/menus/TanksWin_Tank.h"

#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/ads/ADUtils.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/cash/HongbaoUnlockTankFreeWin.h"
#include "game/cash/HongbaoUnlockTankWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/TankorbUI.h"
#include "game/menus/MenuCarousel.h"
#include "game/player/PlayerData.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <string>

namespace Tankorb {

TanksWin_Tank::TanksWin_Tank(uikit::UiObject* obj_) : BaseComponent(obj_) {
    // Ids without a row are skipped, so an entry is a position in `tanks` and need not equal id -
    // 1. Filled before the check on comp, the list exists even without a UI.
    for (int id = 1; id <= DataConfig::TANK_COUNT(); ++id)
        if (const DOTank* t = DataConfig::GetTank(id))
            tanks.push_back(t);
    if (!comp)
        return;
    btnGetHB = GetChild("btnGetHB");
    if (btnGetHB) {
        // Hidden until refreshHongbao has found a packet to offer.
        btnGetHB->setVisible(false);
        btnGetHB->onClick([this] { onClickGetHB(); });
    }
    btnLeft = GetChild("btnLeft");
    btnRight = GetChild("btnRight");
    btnUse = GetChild("btnUse");
    name = GetChild("name");
    power = GetChild("power");
    state = comp->getController("state");

    if (btnUse)
        btnUse->onClick([this] { onClickUse(); });
    // The hint under a locked tank speaks of the video: it shows only while one is ready.
    uikit::UiObject* tipLocked = GetChild("tipLocked");
    ad = AddComp(new AD_VideoButtion(
        GetChild("btnPlay"), std::string(AdNames::VIDEO_TANK_FREE_USE),
        [this](bool watched) { onVideo(watched); },
        [tipLocked](bool ready) {
            if (tipLocked)
                tipLocked->setVisible(ready);
        },
        [this] { videoTankId_ = currentTankID; }));
    // The watcher reports changes of readiness: until the first one, the hint follows its answer now.
    if (tipLocked)
        tipLocked->setVisible(ad->isReady());
    ad->AutoRefresh();

    list = AddComp(new MenuCarousel(GetChild("list"), true));
    list->BindArrows(btnLeft, btnRight);
    // Must be in place before SetEntries and ScrollToEntry, which both report the selection
    // through it.
    list->onSelect = [this](int entry) { showTank(entry); };
    list->SetEntries(int(tanks.size()),
                     [this](int entry, uikit::UiObject& item) { renderItem(entry, item); });
    const int start = PickStartTankId();
    // The entry is looked up by id because of possible gaps; if no tank matches, the carousel
    // stays at its first entry.
    for (size_t i = 0; i < tanks.size(); ++i)
        if (tanks[i]->id == start)
            list->ScrollToEntry(int(i));
    showTank(list->GetSelectedEntry());
}

int TanksWin_Tank::PickStartTankId() {
    const PlayerData& player = PlayerData::me();
    std::vector<int> next;
    // The candidates are the next two tanks. With 4 unlocked they are 5 and 6, and if 5 is lent
    // just 6 remains. Past the last tank there are none, and the newest unlocked one is used.
    for (int id = player.unlockTankId + 1; id <= player.unlockTankId + 2; ++id)
        if (DataConfig::GetTank(id) && id != player.usingTankId_AD)
            next.push_back(id);
    if (next.empty())
        return player.unlockTankId;
    return next[size_t(engine::Engine::get().random().range(0, int(next.size())))];
}

void TanksWin_Tank::renderItem(int entry, uikit::UiObject& item) const {
    const DOTank* tank = tanks[size_t(entry)];
    auto* c = item.as<uikit::UiComponent>();
    if (!c)
        return;
    const std::string url = TankorbUI::UI_ItemUrl(tank->icon);
    for (const char* child : {"tank", "silhouette"})
        if (uikit::UiObject* icon = c->getChild(child))
            icon->setIcon(url);
    // The same reach of two tanks as in PickStartTankId: with 4 unlocked, tanks up to 6 use page 0
    // and tank 7 onwards uses page 1.
    if (uikit::UiController* hide = c->getController("tankHide"))
        hide->setSelectedIndex(tank->id > PlayerData::me().unlockTankId + 2 ? 1 : 0);
}

void TanksWin_Tank::showTank(int entry) {
    if (hasDispose || entry < 0 || entry >= int(tanks.size()))
        return;
    const DOTank* tank = tanks[size_t(entry)];
    currentTankID = tank->id;
    if (name)
        name->setText(tank->name());
    if (power)
        power->setText(std::to_string(DataConfig::GetTankPower(tank->id)));
    if (state)
        state->setSelectedIndex(int(PlayerData::me().GetTankState(tank->id)));
    // Comes after currentTankID is set, since the packet is worked out for that tank.
    refreshHongbao();
}

void TanksWin_Tank::refreshHongbao() {
    // Cleared first, so that each early return below leaves an amount at which onClickGetHB does
    // nothing.
    hongbaoAmount = 0.0f;
    if (!btnGetHB)
        return;
    btnGetHB->setVisible(false);
    const PlayerData::TankState tankState = PlayerData::me().GetTankState(currentTankID);
    // The packet belongs to a tank the player owns, so a locked or merely lent tank gets no
    // button.
    if (!PlayerCashPoint::isEnabled || !PlayerCashPoint::CanGetTankHongbao(currentTankID) ||
        (tankState != PlayerData::TankState::Unlocked && tankState != PlayerData::TankState::Using))
        return;
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    if (cp.isGotForUnlockTank(currentTankID))
        return;
    hongbaoAmount = cp.cashOfUnlockTank.GetNext();
    if (hongbaoAmount <= 0.0f)
        return;
    // Tank 2's packet needs no video; the others' show only while their video is ready.
    btnGetHB->setVisible(currentTankID == PlayerCashPoint::TANK_ID_START_TO_GET_CASH ||
                         ADUtils::IsAdReady(AdNames::VIDEO_CASH_UNLOCK_TANK));
}

void TanksWin_Tank::onClickGetHB() {
    if (hasDispose || hongbaoAmount <= 0.0f)
        return;
    // The packet window may close after this tab is gone. The weak pointer lets the callback find
    // that out without touching `this`.
    std::weak_ptr<bool> alive = alive_;
    auto onClose = [alive, this, id = currentTankID](bool opened) {
        if (!opened)
            return;
        // Uses the captured id and the model alone, so the packet is marked collected even when
        // the tab no longer exists or shows another tank.
        PlayerCashPoint::inst().setGotForUnlockTank(id);
        // The order matters: hasDispose is read through `this`, which is valid only while the
        // token has not expired.
        if (!alive.expired() && !hasDispose)
            Refresh();
    };
    if (currentTankID == PlayerCashPoint::TANK_ID_START_TO_GET_CASH)
        HongbaoUnlockTankFreeWin::Show(hongbaoAmount, onClose);
    else
        HongbaoUnlockTankWin::Show(hongbaoAmount, onClose);
}

void TanksWin_Tank::Refresh() {
    if (!list)
        return;
    // The side items depend on the player's progress too, so they are rendered again. This does
    // not report a selection, hence the direct call to showTank.
    list->RefreshItems();
    showTank(list->GetSelectedEntry());
}

void TanksWin_Tank::onClickUse() {
    PlayerData& player = PlayerData::me();
    // A refused choice returns before the save, so the stored tanks are written only after a
    // change.
    if (!player.ChooseTank(currentTankID))
        return;
    player.SavePlayerTanks();
    Refresh();
}

void TanksWin_Tank::onVideo(bool watched) {
    if (!watched || hasDispose)
        return;
    // Only a tank that a video may lend: the one the video was started for, still locked.
    PlayerData& player = PlayerData::me();
    // If the video began on tank 5 and the carousel now stands on 6, tank 5 is the one lent.
    const int id = videoTankId_ > 0 ? videoTankId_ : currentTankID;
    if (player.GetTankState(id) != PlayerData::TankState::LockedPlayable)
        return;
    // The loan is saved at once, and Refresh then shows the new state of the middle tank.
    player.usingTankId_AD = id;
    player.SavePlayerTanks();
    Refresh();
}

} // namespace Tankorb
