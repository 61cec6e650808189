// The tank tab of the tanks window (the child "tank"): a carousel of every tank, the middle one
// shown with its name, power (id + 50) and state (controller "state": 0 unlocked, 1 in use,
// 2 hidden, 3 locked but playable for one battle after a video), "btnUse" for an unlocked tank
// and the video "btnPlay" ("skin") that lends a locked one for the next battle. Tanks more than
// two above the highest unlocked one show as silhouettes (item controller "tankHide").
//
// The red-packet button "btnGetHB" (cash layer): for an unlocked tank that pays a packet (tank 2,
// or any tank above 6) not collected yet, while the next draw of the new-tank source is positive;
// tank 2's shows always, the others' only while the video "qhb" is ready. Opening the packet marks
// it collected for that tank.
#pragma once

#include "game/ui/BaseComponent.h"

#include <memory>
#include <vector>

namespace uikit {
class UiController;
}

namespace Tankorb {

class AD_VideoButtion;
class MenuCarousel;
struct DOTank;

class TanksWin_Tank : public BaseComponent {
public:
    explicit TanksWin_Tank(uikit::UiObject* obj);

    // Where the tab opens: a random one of the next two tanks above unlockTankId that exist and
    // are not the lent one; without such a tank, unlockTankId.
    [[nodiscard]] static int PickStartTankId();

    // Shows the middle tank again (after its state changed).
    void Refresh();

    std::vector<const DOTank*> tanks; // every tank row, in id order
    int currentTankID = 0;            // the middle tank
    float hongbaoAmount = 0.0f;       // cash of the middle tank's red packet (cash layer)
    AD_VideoButtion* ad = nullptr;
    uikit::UiObject* btnGetHB = nullptr;
    uikit::UiObject* btnLeft = nullptr;
    uikit::UiObject* btnRight = nullptr;
    uikit::UiObject* btnUse = nullptr;
    uikit::UiObject* name = nullptr;
    uikit::UiObject* power = nullptr;
    uikit::UiController* state = nullptr;
    MenuCarousel* list = nullptr;

private:
    void renderItem(int entry, uikit::UiObject& item) const;
    void showTank(int entry);
    void onClickUse();
    void onVideo(bool watched);
    void refreshHongbao();
    void onClickGetHB();

    int videoTankId_ = 0; // the tank the running video was started for
    // Expires with the tab: a packet window that outlives it does not refresh it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Tankorb
