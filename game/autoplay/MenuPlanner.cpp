/*
 * Picks the next thing to do on the menus: an errand from the main screen, or a button in a window
 * it knows. OnScreen walks kErrandRules and proposes a button, keeping the errand in asked_; when
 * Tapped hears that the tap landed, the errand becomes active_ and is counted. It ends when the
 * main screen stands alone again, which starts its rest, or when BattleStarted drops it without
 * one. InWindow relies on no errand state: it reads the player's data afresh at each look.
 */
#include "game/autoplay/MenuPlanner.h"

#include "engine/core/Log.h"
#include "game/autoplay/TapFinder.h"
#include "game/config/DOLab.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/menus/LabTaskUI.h"
#include "game/menus/LaboratoryWin.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/NewAmmoWin.h"
#include "game/menus/TanksWin.h"
#include "game/menus/TanksWin_PaoDan.h"
#include "game/menus/TiaoZhanWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "game/player/PlayerPaoDan.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <chrono>
#include <typeinfo>

namespace Tankorb {
namespace {

// Shown and reachable by a tap now.
uikit::UiObject* menuPlannerTappable(uikit::UiObject* o) {
    return o && TapFinder::TapPoint(*o) ? o : nullptr;
}

MenuPlanner::Answer menuPlannerTap(uikit::UiObject* button, const char* name) {
    return {MenuPlanner::Answer::Kind::Tap, button, name};
}

constexpr MenuPlanner::Answer kMenuPlannerLeave{MenuPlanner::Answer::Kind::Leave, nullptr, {}};
constexpr const char* kMenuPlannerMain = "MainUI/";

} // namespace

// The order is the priority: onMainScreen takes the first row that is due and whose button can be
// tapped, and Level, due at any time, stands last as the fallback. The table has Errand::Count
// rows, so a new errand needs one here. The last field is true when the path is looked up in the
// start-button group, false for the main view.
const std::array<MenuPlanner::ErrandRule, static_cast<size_t>(MenuPlanner::Errand::Count)>
    MenuPlanner::kErrandRules{{
        {Errand::SignIn, &MenuPlanner::dueSignIn, "btnsLeftTop/btnSign", false},
        {Errand::Shell, &MenuPlanner::dueShell, "show/btnSee", false},
        {Errand::Laboratory, &MenuPlanner::dueLaboratory, "btnsRightTop/btnLab", false},
        {Errand::Challenge, &MenuPlanner::dueChallenge, "btnTZ", true},
        {Errand::Endless, &MenuPlanner::dueEndless, "btnEndless", true},
        {Errand::Level, &MenuPlanner::dueLevel, "btnStart", true},
    }};

MenuPlanner::MenuPlanner(Settings settings) : settings_(settings), random_(settings.seed ^ 0x3e7a91c5d2ull) {
    // Far enough in the past for each errand to count as rested from the start.
    endedAt_.fill(-1.0e9);
    levelsBeforeEndless_ = random_.range(settings_.levelsBetweenEndlessMin, settings_.levelsBetweenEndlessMax + 1);
}

const char* MenuPlanner::NameOf(Errand errand) {
    switch (errand) {
    case Errand::SignIn:
        return "signIn";
    case Errand::Shell:
        return "shell";
    case Errand::Laboratory:
        return "laboratory";
    case Errand::Challenge:
        return "challenge";
    case Errand::Endless:
        return "endless";
    case Errand::Level:
        return "level";
    case Errand::Count:
        break;
    }
    return "none";
}

// --- what the player sees and knows ---

bool MenuPlanner::MainScreenAlone() {
    MainUI* main = MainUI::inst();
    if (!main || main->hasDispose || main->step != MainUI::Step::Done || !BaseWindow::OpenWindows().empty())
        return false;
    LayerManager& layers = LayerManager::getInst();
    // An empty window list is not enough: anything extra in the Sprite layer, or anything at all
    // in TopTop, also means that the main screen is not alone.
    return layers.childCount(LayerManager::Sprite) == 1 && !GameCtrl::isShowingLayerUpperWindow() &&
           layers.childCount(LayerManager::TopTop) == 0;
}

// Gives the first shell in the order of infos that can be unlocked now; 0 stands for none, so
// callers test for > 0.
int MenuPlanner::UnlockableShell() {
    const PlayerPaoDan& shells = PlayerPaoDan::inst();
    for (const PlayerPaoDan::Info& info : shells.infos)
        if (shells.GetState(info.id) == PlayerPaoDan::State::CanUnlock)
            return info.id;
    return 0;
}

// With no lab in progress there is work if a lab among ids 1 to LAB_CARDS is still locked. With
// one in progress there is work if a task of its book is DONE, or if the energy bottles reach the
// lab's unlock_need: with a need of 10, 10 bottles are enough and 9 are not.
bool MenuPlanner::LaboratoryHasWork() {
    PlayerLab& lab = PlayerLab::inst();
    if (lab.doingId() <= 0) {
        // A lab with a card in the laboratory that is still locked.
        for (const PlayerLab::Info& info : lab.infos)
            if (info.isLocked && info.id >= 1 && info.id <= LaboratoryWin::LAB_CARDS)
                return true;
        return false;
    }
    if (const PlayerLabTask* book = PlayerLabTask::doing())
        for (const auto& [key, state] : book->states)
            if (state == PlayerLabTask::State::DONE)
                return true;
    const DOLab* row = DataConfig::GetLab(lab.doingId());
    return row && lab.energyBottles() >= row->unlock_need;
}

// Reads now_, which OnScreen sets, so the due rules make sense only within a call of it. With a
// gap of 30, an errand that ended at 100 is rested from 130 on.
bool MenuPlanner::rested(Errand errand) const {
    return now_ - endedAt_[static_cast<size_t>(errand)] >= settings_.errandGap;
}

bool MenuPlanner::dueSignIn() const {
    // The red mark on the sign button.
    uikit::UiObject* mark = mainButton("btnsLeftTop/btnSign/tip", false);
    return mark && TapFinder::IsSeen(*mark) && rested(Errand::SignIn);
}

bool MenuPlanner::dueShell() const {
    return UnlockableShell() > 0 && rested(Errand::Shell);
}

bool MenuPlanner::dueLaboratory() const {
    return PlayerData::me().level() >= PlayerLab::NEED_LEVEL && LaboratoryHasWork() && rested(Errand::Laboratory);
}

bool MenuPlanner::dueChallenge() const {
    // From level 5 (below it the button only shows a tip) while runs are left (the button is
    // enabled) and no pause runs (its title counts the pause down instead of the runs left).
    uikit::UiObject* button = mainButton("btnTZ", true);
    if (PlayerData::me().level() < PlayerModeTiaoZhan::NEED_USER_LEVEL || !button || !button->enabled() ||
        !rested(Errand::Challenge))
        return false;
    std::chrono::milliseconds untilReset{0};
    // GetTimesInfo fills untilReset by reference, and && evaluates that call first, so the second
    // test reads the filled value.
    return PlayerModeTiaoZhan::inst().GetTimesInfo(untilReset) > 0 && untilReset.count() <= 0;
}

// levelsSinceEndless_ grows when the tap of a level errand lands. If 3 was drawn, the third such
// tap makes endless due.
bool MenuPlanner::dueEndless() const {
    return levelsSinceEndless_ >= levelsBeforeEndless_ && rested(Errand::Endless);
}

bool MenuPlanner::dueLevel() const {
    return true;
}

uikit::UiObject* MenuPlanner::mainButton(const char* path, bool inStartGroup) {
    MainUI* main = MainUI::inst();
    if (!main)
        return nullptr;
    if (inStartGroup) {
        MainUI_BtnStartGame* group = main->startGames;
        return group && group->obj ? BaseComponent::GetChild(group->obj, path) : nullptr;
    }
    return BaseComponent::GetChild(main->mainView, path);
}

// --- choosing ---

std::optional<MenuPlanner::Tap> MenuPlanner::OnScreen(double now) {
    now_ = now;
    if (now - lastTap_ < settings_.watchAfterTap)
        return std::nullopt;
    // While the lab's task screen is up, onMainScreen is not run, so a laboratory errand stays
    // active until the player is back on the main screen.
    if (LabTaskUI::inst && !LabTaskUI::inst->hasDispose)
        return onLabTasks();
    return onMainScreen(now);
}

std::optional<MenuPlanner::Tap> MenuPlanner::onMainScreen(double now) {
    if (!MainScreenAlone()) {
        aloneSince_ = -1.0;
        return std::nullopt;
    }
    if (aloneSince_ < 0.0)
        aloneSince_ = now;
    // Back on the main screen alone: the errand under way is over.
    if (active_ != Errand::Count) {
        // Done before the settle test, so the rest counts from the return itself and not from the
        // end of settle.
        endedAt_[static_cast<size_t>(active_)] = now;
        active_ = Errand::Count;
    }
    if (now - aloneSince_ < settings_.settle)
        return std::nullopt;
    for (const ErrandRule& rule : kErrandRules) {
        if (!(this->*rule.due)())
            continue;
        uikit::UiObject* button = menuPlannerTappable(mainButton(rule.button, rule.inStartGroup));
        if (!button)
            continue;
        // Only a proposal: Tapped turns asked_ into active_ once a tap with a MainUI/ label lands.
        asked_ = rule.errand;
        return Tap{button, std::string(kMenuPlannerMain) + rule.button};
    }
    return std::nullopt;
}

// Awards come first, then the activation if its button is enabled, and back only when neither can
// be tapped. Labels beginning with LabTaskUI/ start no errand in Tapped.
std::optional<MenuPlanner::Tap> MenuPlanner::onLabTasks() {
    LabTaskUI& screen = *LabTaskUI::inst;
    // The activation is playing (its buttons are hidden): the player watches.
    if (!screen.btns || !screen.btns->shown())
        return std::nullopt;
    uikit::UiObject* view = screen.mainView;
    if (!view)
        return std::nullopt;
    if (uikit::UiObject* award = TapFinder::FindSeen(*view, "btnGetAward"); menuPlannerTappable(award))
        return Tap{award, "LabTaskUI/btnGetAward"};
    if (menuPlannerTappable(screen.btnActivate) && screen.btnActivate->enabled())
        return Tap{screen.btnActivate, "LabTaskUI/btnActivate"};
    if (uikit::UiObject* back = menuPlannerTappable(screen.GetChild("btnBack")))
        return Tap{back, "LabTaskUI/btnBack"};
    return std::nullopt;
}

// typeid matches the exact class, not its subclasses, and the static_casts in the handlers rely on
// this test. Other windows get a default answer.
MenuPlanner::Answer MenuPlanner::InWindow(const BaseWindow& window) {
    if (typeid(window) == typeid(TanksWin))
        return inTanksWin(window);
    if (typeid(window) == typeid(LaboratoryWin))
        return inLaboratoryWin(window);
    if (typeid(window) == typeid(TiaoZhanWin))
        return inTiaoZhanWin(window);
    if (typeid(window) == typeid(NewAmmoWin))
        return inNewAmmoWin(window);
    return {};
}

// Works one tap a look: first the shell tab, then the arrows, then btnUnlock. With currentId 2 and
// shell 4 wanted it answers btnRight until currentId is 4, then btnUnlock. The wanted shell is
// looked up anew each time, so once nothing can be unlocked the player goes back.
MenuPlanner::Answer MenuPlanner::inTanksWin(const BaseWindow& window) const {
    const auto& tanks = static_cast<const TanksWin&>(window);
    const int wanted = UnlockableShell();
    TanksWin_PaoDan* tab = tanks.paoDanTab;
    if (wanted > 0 && tab && tab->obj) {
        if (tanks.opt && tanks.opt->selectedIndex() != TanksWin::OPT_PAODAN) {
            if (uikit::UiObject* tabButton = menuPlannerTappable(window.GetChild("tabPaoDan")))
                return menuPlannerTap(tabButton, "tabPaoDan");
            return kMenuPlannerLeave;
        }
        if (tab->currentId == wanted) {
            if (uikit::UiObject* unlock = menuPlannerTappable(tab->GetChild("btnUnlock")))
                return menuPlannerTap(unlock, "btnUnlock");
            return kMenuPlannerLeave; // the carousel is still settling
        }
        const bool right = tab->currentId < wanted;
        if (uikit::UiObject* arrow = menuPlannerTappable(right ? tab->btnRight : tab->btnLeft))
            return menuPlannerTap(arrow, right ? "btnRight" : "btnLeft");
        return kMenuPlannerLeave;
    }
    if (uikit::UiObject* back = menuPlannerTappable(window.GetChild("btnBack")))
        return menuPlannerTap(back, "btnBack");
    return kMenuPlannerLeave;
}

MenuPlanner::Answer MenuPlanner::inLaboratoryWin(const BaseWindow& window) const {
    const auto& labWin = static_cast<const LaboratoryWin&>(window);
    PlayerLab& lab = PlayerLab::inst();
    if (lab.doingId() <= 0 && LaboratoryHasWork()) {
        const int inView = labWin.LabIdInView();
        const PlayerLab::Info* shown = inView > 0 ? lab.GetInfo(inView) : nullptr;
        if (shown && shown->isLocked) {
            if (uikit::UiObject* start = menuPlannerTappable(labWin.btnActivate))
                return menuPlannerTap(start, "btnGetTask");
            return kMenuPlannerLeave;
        }
        // The locked lab is elsewhere in the carousel: towards it.
        int target = 0;
        // LaboratoryHasWork() was true with no lab in progress, which needs a locked lab in this
        // same range, so target does not stay 0. The test target == 0 keeps the first match.
        for (const PlayerLab::Info& info : lab.infos)
            if (info.isLocked && info.id >= 1 && info.id <= LaboratoryWin::LAB_CARDS && target == 0)
                target = info.id;
        // From lab 1 with target 3 the way is right, from 3 with target 1 it is left; an inView of
        // 0 goes left whatever the target.
        const bool right = inView == 0 ? false : inView < target;
        if (uikit::UiObject* arrow = menuPlannerTappable(right ? labWin.btnRight : labWin.btnLeft))
            return menuPlannerTap(arrow, right ? "btnRight" : "btnLeft");
        return kMenuPlannerLeave;
    }
    return {};
}

MenuPlanner::Answer MenuPlanner::inTiaoZhanWin(const BaseWindow& window) const {
    const auto& tz = static_cast<const TiaoZhanWin&>(window);
    if (uikit::UiObject* start = menuPlannerTappable(tz.btnStart); start && start->enabled())
        return menuPlannerTap(start, "btnStart");
    return {};
}

MenuPlanner::Answer MenuPlanner::inNewAmmoWin(const BaseWindow& window) const {
    const auto& announce = static_cast<const NewAmmoWin&>(window);
    if (PlayerPaoDan::inst().GetState(announce.info.id) == PlayerPaoDan::State::CanUnlock)
        if (uikit::UiObject* go = menuPlannerTappable(window.GetChild("btnGo")))
            return menuPlannerTap(go, "btnGo");
    return {};
}

// --- the record ---

void MenuPlanner::Tapped(const std::string& label, double now) {
    lastTap_ = now;
    // The new-shell window's way to the tanks window is the shell errand too.
    if (label == "NewAmmoWin/btnGo") {
        // Booked as the shell errand so that its rest begins on return, as it does after the main
        // screen's own shell button.
        active_ = Errand::Shell;
        ++started_[NameOf(active_)];
    }
    // Both tests count: a MainUI/ tap with nothing asked starts no errand, and neither does an
    // asked errand when the tap landed elsewhere.
    if (asked_ != Errand::Count && label.rfind(kMenuPlannerMain, 0) == 0) {
        active_ = asked_;
        ++started_[NameOf(active_)];
        engine::logf("MenuPlanner: errand {}", NameOf(active_));
        if (active_ == Errand::Level) {
            ++levelsSinceEndless_;
        } else if (active_ == Errand::Endless) {
            levelsSinceEndless_ = 0;
            levelsBeforeEndless_ =
                random_.range(settings_.levelsBetweenEndlessMin, settings_.levelsBetweenEndlessMax + 1);
        }
    }
    // Cleared after each landed tap, so an old proposal is not booked for a later one.
    asked_ = Errand::Count;
}

void MenuPlanner::BattleStarted(double) {
    // An errand that led into a battle did what it was for: it needs no rest.
    aloneSince_ = -1.0;
    // Cleared without touching endedAt_; otherwise the next look that finds the main screen alone
    // would record an end and hold the errand back for errandGap.
    active_ = Errand::Count;
}

} // namespace Tankorb
