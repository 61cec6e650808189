// The main screen ("MainUI" on the layer "Sprite"): the tank stand, the player panel, the start
// buttons, the side buttons, and what happens on coming back from a battle, in this order: the
// cash layer's newcomer packet, the experience point of a passed normal or challenge battle (and
// the level-up window it may open, which is waited for), the tutorial check, and 0.2 s later the
// sign-in window, once per run while today is not signed and no tutorial overlay is up.
//
// One screen at a time: a new MainUI closes the open one; starting a battle closes it too
// (MainUI::Close()). The start-up unit owns the object and deletes it when the next screen comes.
#pragma once

#include "game/ui/BaseSprite.h"

#include <memory>
#include <string_view>

namespace uikit {
class UiObject;
}

namespace Tankorb {

class MainUI_BtnStartGame;
class MainUI_BtnsLeftTop;
class MainUI_BtnsRightTop;
class MainUI_Guide;
class MainUI_TankInShow;
class PlayerInfos;

class MainUI : public BaseSprite {
public:
    // Stored through GameData ("TANKORB_" + name).
    static constexpr std::string_view KEY_FIRST_LOGIN_DATE = "first_login_date";
    static constexpr std::string_view KEY_3RD_LOGIN = "3rd_login";
    static constexpr std::string_view KEY_7TH_LOGIN = "7th_login";
    // The sign-in window opens this long after the tutorial check.
    static constexpr float DELAY_SIGN_WIN = 0.2f;

    MainUI();
    ~MainUI() override;

    // The open main screen, or null.
    [[nodiscard]] static MainUI* inst();
    // Disposes the open screen (its UI, timers and listeners) and clears inst.
    static void Close();

    // The cash layer's switch changed: the start group that matches it is shown, the other
    // hidden, the balance buttons look again, the tutorial is asked for its endless step (with
    // the layer on and no tutorial overlay up) and the level tip looks again.
    void ResetCashPointEnable();
    // The login days: stores the first day, and on day 3 and day 7 after it sends the analytics
    // events "3rd_login" / "7th_login", each once.
    static void CheckLoginDays();

    void Dispose() override;

    MainUI_BtnsLeftTop* leftBtns = nullptr;
    MainUI_BtnsRightTop* rightBtns = nullptr;
    // The start group in use, the plain one, and the cash one.
    MainUI_BtnStartGame* startGames = nullptr;
    MainUI_BtnStartGame* startGamesOld = nullptr;
    MainUI_BtnStartGame* startGamesCashPoint = nullptr;
    MainUI_TankInShow* tankShow = nullptr;
    PlayerInfos* playerInfos = nullptr;
    MainUI_Guide* guide = nullptr;
    // Where the return from battle stands (tests look at it).
    enum class Step { Building, WaitingInitPacket, WaitingLevelUp, Done };
    Step step = Step::Building;

private:
    void onUIComplete();
    void onLevelUp();
    void afterInitPacket();
    void afterLevelUp();
    void autoSignIn();
    void checkNextGuideStartEndless();

    // Expires with the screen: callbacks of windows that outlive it check it.
    std::shared_ptr<MainUI*> alive_;
};

} // namespace Tankorb
