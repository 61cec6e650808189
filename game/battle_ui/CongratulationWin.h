// The reward window: shows an amount of diamonds with an effect; "btnOK" flies the diamonds into
// the currency bar, plays its effect and closes, then hands (itemType, amount) to the callback,
// which credits the reward (the window itself credits nothing).
//
//   new CongratulationWin(CongratulationItemType::DIAMOND, award, diamondsBefore,
//                         [](CongratulationItemType, uint64_t) { GameCtrl::GoMainScene(); });
#pragma once

#include "game/player/LargeNum.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tankorb {

class PlayerGoldDiam;
class UiGraphEffect;

enum class CongratulationItemType { DIAMOND = 0 };

class CongratulationWin : public BaseWindow {
public:
    using RewardCallback = std::function<void(CongratulationItemType, uint64_t)>;

    // The currency bar shows the player's own balance.
    CongratulationWin(CongratulationItemType itemType, uint64_t amount, RewardCallback callback = {},
                      std::string urlIcon = {});
    // The currency bar shows `amoutShow` instead (the balance before the reward was added).
    CongratulationWin(CongratulationItemType itemType, uint64_t amount, LargeNum amoutShow,
                      RewardCallback callback = {}, std::string urlIcon = {});

    CongratulationItemType itemType = CongratulationItemType::DIAMOND;
    uint64_t amount = 0;
    std::string strAmount;
    LargeNum amoutShow;
    bool setAmountShow = false;
    RewardCallback callback;
    std::string urlIcon;
    PlayerGoldDiam* goldDiam = nullptr;
    uikit::UiObject* btnOK = nullptr;

    void Dispose() override;

private:
    void onUIComplete();
    void onClickOK();
    void showCongratulationEffect();
    void closeWindow();

    bool confirmed_ = false;
    UiGraphEffect* effects_ = nullptr; // a child component
    // Expires with the window: the effect load that answers later checks it.
    std::shared_ptr<CongratulationWin*> alive_;
};

} // namespace Tankorb
