/*
 * Plays windows, tutorial overlays and menu screens by touch, one tap at a time. Each update first
 * notes a new battle and settles the previous tap, then, if the finger is free, looks for the next
 * one: a cash window on top, the tutorial overlay, other windows, an interstitial, and last the
 * menu screens. Whichever step chooses a tap fills the pending fields, and their effects are
 * recorded in the outcome only once the finger reports that the tap landed. The same finger is
 * lent to the battle player created for each battle, so a touch by either one holds back new
 * choices here.
 */
#include "game/autoplay/ScreenAutoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/autoplay/TapFinder.h"
#include "game/autoplay/WindowsRecord.h"
#include "game/battle/BattleCtrl.h"
#include "game/core/GameCtrl.h"
#include "game/tutorial/GuideBaseUI.h"
#include "game/tutorial/GuideUI_Battle_TrialAmmo.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Tankorb {
namespace {

// The buttons that take what a window offers or lead on, in the order a player looks for them:
// the reward, the confirmation, back to the battle, back to the menu, the window's close button.
constexpr std::array<const char*, 6> kLeadOnButtons{"btnGet",  "btnOK",    "btnResume",
                                                    "btnBack", "btnClose", "win/btnClose"};
constexpr const char* kVideoButton = "btnPlay";
constexpr const char* kGiveUpButton = "btnGo"; // the relive offer's "no, thanks"

// Null both when the child does not exist and when it has no point that can be tapped now, so
// callers need one test only.
uikit::UiObject* tappable(const BaseWindow& window, const char* path) {
    uikit::UiObject* o = window.GetChild(path);
    return o && TapFinder::TapPoint(*o) ? o : nullptr;
}

// The relive offer is the window that shows a give-up button.
bool isReliveOffer(const BaseWindow& window) {
    // Being seen is enough here: the offer is recognised even while its give-up button cannot be
    // tapped yet, which keeps it from being treated as an ordinary window.
    const uikit::UiObject* giveUp = window.GetChild(kGiveUpButton);
    return giveUp && TapFinder::IsSeen(*giveUp);
}

// A window the player can read: built, not on its way out.
bool readable(const BaseWindow& window) {
    return !window.hasDispose && !window.isClosing && window.mainView != nullptr &&
           !WindowsRecord::IsServiceWindow(window);
}

} // namespace

std::optional<ScreenAutoPlayer::Choice> ScreenAutoPlayer::ChooseTap(const BaseWindow& window, bool reliveLeft,
                                                                    bool preferVideo) {
    uikit::UiObject* video = tappable(window, kVideoButton);
    // The relive offer is settled entirely in this branch. When neither button can be used it
    // yields nothing, and the lead-on buttons below are not tried on it.
    if (isReliveOffer(window)) {
        // The relive offer: the video while one is allowed and ready, else give up.
        if (video && reliveLeft)
            return Choice{video, kVideoButton};
        if (uikit::UiObject* giveUp = tappable(window, kGiveUpButton))
            return Choice{giveUp, kGiveUpButton};
        return std::nullopt;
    }
    if (video && preferVideo)
        return Choice{video, kVideoButton};
    // The first tappable name wins: with both "btnGet" and "btnClose" ready, the reward is taken
    // before the window is closed.
    for (const char* name : kLeadOnButtons)
        if (uikit::UiObject* button = tappable(window, name))
            return Choice{button, name};
    return std::nullopt;
}

// The names are the keys under which the outcome counts the runs.
std::string ScreenAutoPlayer::RunModeName(int mode) {
    switch (mode) {
    case BattleCtrl::MODE_NORMAL:
        return "normal";
    case BattleCtrl::MODE_ENDLESS:
        return "endless";
    case BattleCtrl::MODE_TIAOZHAN:
        return "tz";
    default:
        return "none";
    }
}

// A null outcome is replaced by a fresh one, so the rest of the class uses outcome_ unchecked.
// battleOutcome_ shares ownership of the whole outcome while pointing at its battle part, so it
// must be initialised after outcome_, which takes the matching declaration order in the class. The
// random choices are seeded from the settings, so they repeat with the same seed.
ScreenAutoPlayer::ScreenAutoPlayer(Settings settings, std::shared_ptr<Outcome> outcome)
    : settings_(settings), outcome_(outcome ? std::move(outcome) : std::make_shared<Outcome>()),
      random_(settings.seed ^ 0x5eedf1a9e7ull),
      finger_(std::make_shared<Tapper>(engine::Engine::get().input(), settings.seed, settings.timing)),
      cash_(CashWindowsPlayer::Settings{settings.seed}), battleOutcome_(outcome_, &outcome_->battle) {
    // Without menu play planner_ stays null, and the calls to it are guarded for that. The
    // player's seed replaces whatever seed the menu settings carried.
    if (settings.playMenus) {
        MenuPlanner::Settings menus = settings.menus;
        menus.seed = settings.seed;
        planner_ = std::make_unique<MenuPlanner>(menus);
    }
}

ScreenAutoPlayer::~ScreenAutoPlayer() = default;

// The windows that can be played, in the reverse of the OpenWindows order; callers take the first
// as the topmost.
std::vector<BaseWindow*> ScreenAutoPlayer::gameWindows() {
    std::vector<BaseWindow*> windows;
    for (BaseWindow* w : BaseWindow::OpenWindows())
        if (readable(*w))
            windows.push_back(w);
    std::reverse(windows.begin(), windows.end());
    return windows;
}

void ScreenAutoPlayer::update() {
    const double now = engine::Engine::get().time().unscaledTime();
    followBattle(now);
    if (planner_)
        sampleMainScreen(now);
    // The finger is moved here only, once a frame, for this player and the battle player alike.
    if (finger_->Busy())
        finger_->Update(now);
    // A request is settled once the finger has come to rest. One that did not land is dropped
    // without being counted, and the same button may be chosen again later.
    if (pendingRequest_ != 0 && !finger_->Busy()) {
        if (finger_->Tapped(pendingRequest_)) {
            outcome_->taps.push_back(pendingTap_);
            if (pendingRelive_)
                ++outcome_->relivesTaken;
            engine::log("ScreenAutoPlayer tapped " + pendingTap_);
        }
        // The cash player hears of each landed tap of this player, tutorial and interstitial taps
        // included, by its label.
        if (finger_->Tapped(pendingRequest_)) {
            cash_.Tapped(pendingTap_, now);
            outcome_->cash = cash_.outcome();
        }
        if (pendingForPlanner_ && planner_) {
            if (finger_->Tapped(pendingRequest_))
                planner_->Tapped(pendingTap_, now);
            outcome_->errands = planner_->errandsStarted();
        }
        // Zero means that no request is open, so the block above runs once per request.
        pendingRequest_ = 0;
        pendingTap_.clear();
        pendingRelive_ = false;
        pendingForPlanner_ = false;
    }
    // This runs even while the finger is busy, so the cash record is refreshed each frame.
    cash_.Look();
    outcome_->cash = cash_.outcome();
    if (finger_->Busy())
        return;
    // A cash window on top goes before the tutorial overlay. While it is there nothing else is
    // tried, even if it offers no tap this frame.
    if (cashWindowOnTop()) {
        if (tapWindows(now))
            finger_->Update(now);
        return;
    }
    // A true result means that the overlay holds the screen, not that a tap was made, hence the
    // separate test of the finger.
    if (followGuide(now)) {
        if (finger_->Busy())
            finger_->Update(now);
        return;
    }
    // The first step that places a tap ends the chain, so at most one request is made. Updating
    // the finger at once starts the touch in this same frame.
    if (tapWindows(now) || closeInterstitial() || tapScreens(now))
        finger_->Update(now);
}

bool ScreenAutoPlayer::cashWindowOnTop() {
    const std::vector<BaseWindow*> windows = gameWindows();
    return !windows.empty() && CashWindowsPlayer::IsCashWindow(*windows.front());
}

// Returns true whenever a built overlay is showing, even if it only waits, so that the caller
// leaves the windows and screens beneath it alone.
bool ScreenAutoPlayer::followGuide(double now) {
    GuideBaseUI* overlay = GuideBaseUI::current();
    if (!overlay || overlay->hasDispose || !overlay->mainView || !GameCtrl::isShowingLayerGuide())
        return false;
    // A person reads the overlay, and watches what a tap did before the next.
    if (now - lastGuideTap_ < settings_.watchAfterTap)
        return true;
    uikit::UiObject* view = overlay->mainView;
    std::shared_ptr<uikit::UiObject> target;
    std::optional<glm::vec2> pixel;
    // An "OK" button that can be tapped comes first in whatever kind of overlay is up; the special
    // cases follow only without one.
    if (uikit::UiObject* ok = TapFinder::FindSeen(*view, "btnOK"); ok && TapFinder::TapPoint(*ok)) {
        pendingTap_ = "Guide/btnOK";
        target = ok->shared_from_this();
    } else if (dynamic_cast<GuideUI_Battle_TrialAmmo*>(overlay) != nullptr) {
        pendingTap_ = "Guide/card";
        target = view->shared_from_this();
    } else if (overlay->op && TapFinder::IsSeen(*overlay->op)) {
        // Inside the marked area: the overlay's own handler when "op" takes touches, else the
        // control under it.
        const std::optional<TapFinder::Rect> area = TapFinder::ScreenRect(*overlay->op);
        if (!area)
            return true;
        // The touch goes to whatever the hit test finds at the centre of the marked area, so the
        // finger is given both that object and the exact pixel. Nothing found there means waiting
        // for a later frame.
        uikit::UiObject* under = uikit::UiRoot::inst().hitTest(area->centre());
        if (!under)
            return true;
        pendingTap_ = "Guide/op";
        target = under->shared_from_this();
        pixel = area->centre();
    } else {
        return true; // nothing to tap yet: the overlay is still being laid out
    }
    // The pause counts from the choice of the tap, not from its landing, so a tap that missed is
    // not repeated at once either.
    lastGuideTap_ = now;
    pendingRelive_ = false;
    pendingForPlanner_ = false;
    pendingRequest_ = pixel ? finger_->TouchAt(target, *pixel, pendingTap_) : finger_->Tap(target, pendingTap_);
    return true;
}

// Takes one sample per battle count, the first time the main screen stands alone after it. With
// battles_ at 3 and sampledAfter_ at 2 a sample is taken, and both are then 3 until the next
// battle. As the screen is in the same state each time, the object counts can be compared across
// samples.
void ScreenAutoPlayer::sampleMainScreen(double now) {
    if (battles_ == 0 || sampledAfter_ == battles_ || BattleCtrl::inst() != nullptr ||
        !MenuPlanner::MainScreenAlone())
        return;
    sampledAfter_ = battles_;
    Outcome::MainScreenSample sample;
    sample.battles = battles_;
    sample.gameSeconds = now;
    sample.uiObjects = uikit::UiObject::LiveCount();
    sample.sceneObjects = engine::Engine::get().scene().objectCount();
    outcome_->mainScreens.push_back(sample);
    engine::logf("ScreenAutoPlayer: main screen after {} battles: {} UI objects, {} scene objects", sample.battles,
                 sample.uiObjects, sample.sceneObjects);
}

bool ScreenAutoPlayer::tapScreens(double now) {
    // The battle's player has the finger while a battle is up.
    if (!planner_ || BattleCtrl::inst() != nullptr)
        return false;
    // The cash player is asked first; the planner chooses an errand only when it wants nothing.
    // Either way the landed tap is reported to the planner too.
    std::optional<MenuPlanner::Tap> tap = cash_.OnMainScreen(now);
    if (!tap)
        tap = planner_->OnScreen(now);
    if (!tap)
        return false;
    pendingTap_ = tap->label;
    pendingRelive_ = false;
    pendingForPlanner_ = true;
    pendingRequest_ = finger_->Tap(tap->button->shared_from_this(), pendingTap_);
    return true;
}

bool ScreenAutoPlayer::tapWindows(double now) {
    const std::vector<BaseWindow*> windows = gameWindows();
    // Forget the windows that are gone (a new window may come at the same address).
    for (auto it = seen_.begin(); it != seen_.end();)
        it = BaseWindow::IsAlive(it->first) && !it->first->hasDispose ? std::next(it) : seen_.erase(it);
    for (BaseWindow* window : windows) {
        // The preference for the video is drawn once, when the window is first met, and kept as
        // long as its entry lives. Drawing it again each frame would let the choice change while
        // the window stands open.
        auto [entry, fresh] = seen_.try_emplace(window);
        Seen& seen = entry->second;
        if (fresh)
            seen.prefersVideo = random_.value() < settings_.videoChance;
        // With watchAfterTap at 1.0, a window tapped at 10.0 is left alone until 11.0. Returning,
        // rather than going on to the next window, also spares the windows beneath it.
        if (now - seen.lastTap < settings_.watchAfterTap)
            return false; // the top window is still answering the last tap
        // Only landed relive taps are counted: with one relive allowed this is true until that tap
        // lands, then the offer is given up.
        const bool reliveLeft = outcome_->relivesTaken < settings_.relives;
        std::optional<Choice> tap;
        // Cash windows are put to the cash player and the others to the planner, if there is one.
        // Leave ends the search for this frame, Tap fixes the button, and Default leaves `tap`
        // empty for ChooseTap below.
        if (CashWindowsPlayer::IsCashWindow(*window)) {
            const MenuPlanner::Answer answer = cash_.InWindow(*window, now, seen.prefersVideo);
            if (answer.kind == MenuPlanner::Answer::Kind::Leave)
                return false;
            if (answer.kind == MenuPlanner::Answer::Kind::Tap)
                tap = Choice{answer.button, answer.name};
        } else if (planner_) {
            const MenuPlanner::Answer answer = planner_->InWindow(*window);
            if (answer.kind == MenuPlanner::Answer::Kind::Leave)
                return false; // the planner waits for this window to settle
            if (answer.kind == MenuPlanner::Answer::Kind::Tap)
                tap = Choice{answer.button, answer.name};
        }
        if (!tap)
            tap = ChooseTap(*window, reliveLeft, seen.prefersVideo);
        // A window with nothing to tap does not block the search; the one beneath it is looked at
        // next.
        if (!tap)
            continue;
        seen.lastTap = now;
        std::shared_ptr<uikit::UiObject> target = tap->button->shared_from_this();
        pendingTap_ = WindowsRecord::ClassNameOf(*window) + "/" + tap->name;
        // Marks the tap as a relive so that update() can count it after landing. The button's name
        // alone is not enough, since other windows may show the same video button.
        pendingRelive_ = tap->name == kVideoButton && isReliveOffer(*window);
        pendingForPlanner_ = planner_ != nullptr;
        pendingRequest_ = finger_->Tap(target, pendingTap_);
        return true;
    }
    return false;
}

bool ScreenAutoPlayer::closeInterstitial() {
    // An interstitial covers the screen on the top layer with its own close button; it is not a
    // window of the game.
    uikit::UiComponent* top = LayerManager::getInst().getLayer(LayerManager::TopTop);
    if (!top)
        return false;
    for (const uikit::UiObjectPtr& child : top->children()) {
        auto* view = child->as<uikit::UiComponent>();
        if (!view)
            continue;
        // Views that belong to an open window are passed over, as those are the business of
        // tapWindows.
        bool isWindow = false;
        for (BaseWindow* w : BaseWindow::OpenWindows())
            isWindow = isWindow || w->mainView == view;
        if (isWindow)
            continue;
        uikit::UiObject* close = view->getChild("btnClose");
        if (close && TapFinder::TapPoint(*close)) {
            pendingTap_ = "interstitial/btnClose";
            pendingRelive_ = false;
            pendingForPlanner_ = false;
            pendingRequest_ = finger_->Tap(close->shared_from_this(), pendingTap_);
            return true;
        }
    }
    return false;
}

// A battle is known by its game object. While that object stays the same this returns early, so
// the counts, the notices and the new battle player come once per battle.
void ScreenAutoPlayer::followBattle(double now) {
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (!ctrl || battleObject_.get() == &ctrl->gameObject())
        return;
    battleObject_ = ctrl->gameObject().handle();
    // Raising the count also makes sampleMainScreen due again.
    ++battles_;
    ++outcome_->runs[RunModeName(BattleCtrl::mode)];
    if (planner_)
        planner_->BattleStarted(now);
    cash_.BattleStarted();
    BattleAutoPlayer::Settings battle;
    battle.wholeRun = true;
    battle.framesAfterVerdict = -1;
    // The battle player only places touches on this shared finger; update() above moves it. A
    // second finger would let both players touch at the same time.
    battle.finger = finger_;
    engine::Engine::get()
        .scene()
        .createObject("BattleAutoPlayer")
        .addBehaviour<BattleAutoPlayer>(battle, battleOutcome_);
}

} // namespace Tankorb
