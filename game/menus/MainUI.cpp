#include "game/menus/MainUI.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Clock.h"
#include "game/analytics/GameTJ.h"
#include "game/battle/BattleCtrl.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/menus/LevelUpWin.h"
#include "game/menus/MainUI_BtnCashPoint.h"
#include "game/menus/MainUI_BtnLingHongbao.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/MainUI_BtnStartGameCashPoint.h"
#include "game/menus/MainUI_BtnsLeftTop.h"
#include "game/menus/MainUI_BtnsRightTop.h"
#include "game/menus/MainUI_FreeTrial.h"
#include "game/menus/MainUI_Guide.h"
#include "game/menus/MainUI_HwBtnHongbaoBalance.h"
#include "game/menus/MainUI_HwBtnHongbaoHowToEarn.h"
#include "game/menus/MainUI_HwBtnHongbaoTask.h"
#include "game/menus/MainUI_TankInShow.h"
#include "game/menus/MainUI_TipLevel.h"
#include "game/menus/MainUI__Hongbao.h"
#include "game/player/PlayerData.h"
#include "game/tutorial/GuideUI_Main_StartGame.h"
#include "game/tutorial/PlayerGuide.h"
#include "game/player/PlayerInfos.h"
#include "game/player/PlayerSignIn.h"
#include "game/service/SettingWin.h"
#include "game/service/SignWin.h"
#include "game/store/GameData.h"
#include "uikit/UiObject.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace Tankorb {
namespace {

MainUI* openMain = nullptr;

// Today's local date as stored ("YYYY-MM-DD").
std::string mainUILocalDate(engine::Clock::LocalTime day) {
    return engine::Clock::formatLocal(day).substr(0, 10);
}

// Whole days from the stored date to today; nullopt when the text is not a date.
std::optional<long long> mainUIDaysSince(const std::string& stored, engine::Clock::LocalTime today) {
    const std::optional<engine::Clock::LocalTime> first = engine::Clock::parseLocal(stored + " 00:00:00");
    if (!first)
        return std::nullopt;
    return std::chrono::floor<date::days>(today).time_since_epoch().count() -
           std::chrono::floor<date::days>(*first).time_since_epoch().count();
}

} // namespace

MainUI::MainUI() : alive_(std::make_shared<MainUI*>(this)) {
    Close();
    openMain = this;
    createUIAsync("Tankorb", "MainUI", [this] { onUIComplete(); });
    // The package builds before createUIAsync returns: the screen is up now.
    engine::log("MainUI shown");
}

MainUI::~MainUI() {
    if (!hasDispose)
        MainUI::Dispose();
}

MainUI* MainUI::inst() {
    return openMain;
}

void MainUI::Close() {
    if (MainUI* open = openMain) {
        openMain = nullptr;
        open->Dispose();
    }
}

void MainUI::onUIComplete() {
    if (hasDispose)
        return;
    // Menu objects fall normally, whatever the battle did to the gravity.
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current())
        world->setGravity(glm::vec3(0.0f, -9.8f, 0.0f));

    // The side groups and the start group of the cash layer's state (both start hidden).
    uikit::UiObject* btnStartGame = GetChild(mainView, "btnStartGame");
    uikit::UiObject* btnStartGameCashPoint = GetChild(mainView, "btnStartGameCashPoint");
    leftBtns = AddComp(new MainUI_BtnsLeftTop(GetChild(mainView, "btnsLeftTop")));
    rightBtns = AddComp(new MainUI_BtnsRightTop(GetChild(mainView, "btnsRightTop")));
    if (btnStartGameCashPoint)
        btnStartGameCashPoint->setVisible(false);
    if (btnStartGame)
        btnStartGame->setVisible(false);
    startGamesCashPoint = AddComp(new MainUI_BtnStartGameCashPoint(btnStartGameCashPoint));
    startGamesOld = AddComp(new MainUI_BtnStartGame(btnStartGame));
    // The cash layer's buttons in the side columns; each looks every second whether it shows.
    uikit::UiObject* right = rightBtns->obj;
    AddComp(new MainUI_BtnLingHongbao(GetChild(right, "btnHongbao"), GetChild(right, "btnHongbaoTip")));
    AddComp(new MainUI_BtnCashPoint(GetChild(right, "CashPoint")));
    AddComp(new MainUI_HwBtnHongbaoTask(GetChild(right, "btnHwHongbaoTask")));
    AddComp(new MainUI_HwBtnHongbaoBalance(GetChild(right, "btnHwHongbaoBalance")));
    AddComp(new MainUI_HwBtnHongbaoHowToEarn(GetChild(leftBtns->obj, "btnHwHowToEarn")));
    ResetCashPointEnable();

    // The stand, the player panel and the plain buttons.
    tankShow = AddComp(new MainUI_TankInShow(GetChild(mainView, "show")));
    playerInfos = AddComp(new PlayerInfos(mainView));
    if (uikit::UiObject* home = GetChild(mainView, "btnHome"))
        home->onClick([] {});
    if (uikit::UiObject* set = GetChild(mainView, "btnSet"))
        set->onClick([] { new SettingWin(); }); // owned by the open windows' registry
    // The red-packet switch: with the layer turned on the screen swaps to its cash buttons.
    {
        std::weak_ptr<MainUI*> alive = alive_;
        AddComp(new MainUI__Hongbao([alive] {
            if (const auto self = alive.lock())
                (*self)->ResetCashPointEnable();
        }));
    }

    // A level-up while the screen is up opens the level-up window.
    AddEventListener(GameEvents::PLAYER_LEVEL_UP, EventListener::Of<&MainUI::onLevelUp>(this));

    // The login days.
    CheckLoginDays();

    // The cash layer's newcomer packet first; the rest when it is done.
    step = Step::WaitingInitPacket;
    std::weak_ptr<MainUI*> alive = alive_;
    PlayerCashPoint::CheckForInit([alive](bool) {
        if (const auto self = alive.lock())
            (*self)->afterInitPacket();
    });

    // The engine's log only in test mode.
    engine::setLogEnabled(GameCtrl::isTestEnabled);
}

void MainUI::afterInitPacket() {
    if (hasDispose || step != Step::WaitingInitPacket)
        return;
    // The experience point of a passed normal or challenge battle; a level-up it brings has
    // opened the level-up window (onLevelUp), which is waited for.
    step = Step::WaitingLevelUp;
    if (BattleCtrl::modePassed) {
        BattleCtrl::modePassed = false;
        if (BattleCtrl::mode == BattleCtrl::MODE_NORMAL || BattleCtrl::mode == BattleCtrl::MODE_TIAOZHAN)
            PlayerData::me().AddExp(1);
    }
    if (LevelUpWin* levelUp = LevelUpWin::inst) {
        std::weak_ptr<MainUI*> alive = alive_;
        levelUp->set_callbackOnClose([alive] {
            if (const auto self = alive.lock())
                (*self)->afterLevelUp();
        });
        return;
    }
    afterLevelUp();
}

void MainUI::afterLevelUp() {
    if (hasDispose || step != Step::WaitingLevelUp)
        return;
    step = Step::Done;
    // The tutorial check, then the sign-in window.
    guide = AddComp(new MainUI_Guide(this));
    doOnce(DELAY_SIGN_WIN, [this] { autoSignIn(); });
}

void MainUI::autoSignIn() {
    if (hasDispose || SignWin::showed() || PlayerSignIn::inst().signedToday() ||
        GameCtrl::isShowingLayerGuide())
        return;
    new SignWin(); // owned by the open windows' registry
}

void MainUI::onLevelUp() {
    if (hasDispose)
        return;
    if (rightBtns)
        rightBtns->RefreshLabTip();
    LevelUpWin::Show();
}

void MainUI::ResetCashPointEnable() {
    if (hasDispose)
        return;
    MainUI_BtnStartGame* wanted =
        PlayerCashPoint::isEnabled && startGamesCashPoint ? startGamesCashPoint : startGamesOld;
    for (MainUI_BtnStartGame* group : {startGamesOld, startGamesCashPoint})
        if (group && group->obj)
            group->obj->setVisible(group == wanted);
    startGames = wanted;
    if (GuideUI_Main_StartGame::inst)
        GuideUI_Main_StartGame::inst->Refresh();
    if (MainUI_BtnCashPoint::inst)
        MainUI_BtnCashPoint::inst->Refresh();
    if (MainUI_HwBtnHongbaoBalance::inst)
        MainUI_HwBtnHongbaoBalance::inst->Refresh();
    if (PlayerCashPoint::isEnabled && !GameCtrl::isShowingLayerGuide())
        checkNextGuideStartEndless();
    if (MainUI_TipLevel::inst)
        MainUI_TipLevel::inst->ShowTip();
}

void MainUI::checkNextGuideStartEndless() {
    // Step 17 (start the endless mode) waits for the cash layer: the tutorial looks again when
    // that step is still to do.
    PlayerGuide::CheckNextGuide({PlayerGuide::GUIDE_MAIN_START_ENDLESS_GAME});
}

void MainUI::CheckLoginDays() {
    const engine::Clock::LocalTime today = engine::Engine::get().clock().today();
    const std::string stored = GameData::GetString(KEY_FIRST_LOGIN_DATE);
    const std::optional<long long> days = stored.empty() ? std::nullopt : mainUIDaysSince(stored, today);
    if (!days) {
        // First visit, or a date that does not read: counting starts today.
        GameData::SetString(KEY_FIRST_LOGIN_DATE, mainUILocalDate(today));
        return;
    }
    for (const auto& [day, key] : {std::pair{3LL, KEY_3RD_LOGIN}, std::pair{7LL, KEY_7TH_LOGIN}}) {
        if (*days == day && !GameData::GetBool(key, false)) {
            GameTJ::CustomEvent(key);
            GameData::SetBool(key, true);
        }
    }
}

void MainUI::Dispose() {
    if (hasDispose)
        return;
    alive_.reset();
    if (openMain == this)
        openMain = nullptr;
    BaseSprite::Dispose();
}

} // namespace Tankorb
