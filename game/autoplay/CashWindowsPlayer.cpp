/*
 * Decides, one look at a time, what to tap in the cash windows and when to leave the main screen
 * for one of them. OnMainScreen and InWindow only propose a button with a name; nothing counts as
 * done until the landed tap is reported to Tapped, which matches the label and moves the counters
 * and step_. The withdrawal window is worked through as a state machine in inTixianWin, with Look
 * watching every frame for its short-lived tip. BattleStarted feeds the count that makes the task
 * list due.
 */
#include "game/autoplay/CashWindowsPlayer.h"

#include "engine/core/Log.h"
#include "game/autoplay/TapFinder.h"
#include "game/cash/HongbaoAwardGoldWin.h"
#include "game/cash/HongbaoCashOpenedWin.h"
#include "game/cash/HongbaoCashWin.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoGoldWin.h"
#include "game/cash/HongbaoRecordWin.h"
#include "game/cash/HongbaoTaskWin.h"
#include "game/cash/HongbaoTixian2Win.h"
#include "game/cash/HongbaoTixian2_Jine.h"
#include "game/cash/HongbaoZhuanqianWin.h"
#include "game/cash/HwHongbao_CollectWin.h"
#include "game/cash/HwHongbao_HowToEarnWin.h"
#include "game/cash/HwHongbao_TixianWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/PlayerCashTask.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MainUI.h"
#include "game/service/TipFloatWin.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/BaseWindow.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace Tankorb {
namespace {

// Half a point: a balance that is the tier's amount to the point pays it.
constexpr float kCashWindowsPlayerSlack = 0.5f / PlayerCashPoint::RATE_CASH;
constexpr const char* kCashWindowsPlayerTixianButton = "btnsRightTop/CashPoint/btnTixian";
constexpr const char* kCashWindowsPlayerTaskButton = "btnsRightTop/btnHongbao";
// Start of the label under which a tap on a tier comes back: the window's name, a slash and the
// name made by tierName in inTixianWin. Changing the wording in one place only would leave
// Step::TapAgain without its way to WaitTip.
constexpr const char* kCashWindowsPlayerTierPrefix = "HongbaoTixian2Win/tier ";

// Null goes in and comes out, so a failed child lookup can be passed straight in. A button that
// offers no tap point now is treated as absent too, which lets callers fall through to their next
// choice.
uikit::UiObject* cashWindowsPlayerTappable(uikit::UiObject* o) {
    return o && TapFinder::TapPoint(*o) ? o : nullptr;
}

MenuPlanner::Answer cashWindowsPlayerTap(uikit::UiObject* button, std::string name) {
    return {MenuPlanner::Answer::Kind::Tap, button, std::move(name)};
}

// Leave means no tap at this look, not closing the window: it is the answer while something plays,
// counts down or cannot be tapped yet.
const MenuPlanner::Answer kCashWindowsPlayerLeave{MenuPlanner::Answer::Kind::Leave, nullptr, {}};

// The first of `tiers` not paid out yet, -1 for none.
int cashWindowsPlayerFirstOpen(const std::vector<TixianConfigActivity>& tiers) {
    for (size_t i = 0; i < tiers.size(); ++i)
        if (!tiers[i].isComplete)
            return static_cast<int>(i);
    return -1;
}

} // namespace

CashWindowsPlayer::CashWindowsPlayer(Settings settings) : settings_(settings), random_(settings.seed ^ 0xca5bd1a7e4ull) {
    // The upper bound of range is exclusive, hence the + 1: with the defaults 2 and 4 the call is
    // range(2, 5) and gives 2, 3 or 4.
    battlesBeforeTaskList_ =
        random_.range(settings_.battlesBetweenTaskListsMin, settings_.battlesBetweenTaskListsMax + 1);
}

// dynamic_cast also accepts subclasses, so the occasions of a packet window count as well. The
// list is wider than InWindow's branches: a window named only here gets the default answer there.
bool CashWindowsPlayer::IsCashWindow(const BaseWindow& window) {
    return dynamic_cast<const HongbaoCashWin*>(&window) || dynamic_cast<const HongbaoCashOpenedWin*>(&window) ||
           dynamic_cast<const HongbaoGoldWin*>(&window) || dynamic_cast<const HongbaoAwardGoldWin*>(&window) ||
           dynamic_cast<const HongbaoTaskWin*>(&window) || dynamic_cast<const HongbaoTixian2Win*>(&window) ||
           dynamic_cast<const HongbaoRecordWin*>(&window) || dynamic_cast<const HongbaoZhuanqianWin*>(&window) ||
           dynamic_cast<const HwHongbao_CollectWin*>(&window) ||
           dynamic_cast<const HwHongbao_TixianWin*>(&window) || dynamic_cast<const HwHongbao_HowToEarnWin*>(&window);
}

// Walks the shown tiers once and keeps the cheapest affordable one. For tiers {type 1, 0.3}, {type
// 2, 5} and {type 2, 1}, none paid out, and a balance of 6, the first is skipped for its type, the
// second is taken, then the third replaces it because 1 < 5: the result is index 2.
int CashWindowsPlayer::WantedTier(const std::vector<TixianConfigActivity>& tiers, float balance) {
    int wanted = -1;
    const size_t shown = std::min(tiers.size(), static_cast<size_t>(HongbaoTixian2_Jine::MAX_SHOWN));
    for (size_t i = 0; i < shown; ++i) {
        const TixianConfigActivity& t = tiers[i];
        // The slack keeps float rounding in the balance from refusing a tier whose amount it
        // equals to the point.
        if (t.type < 2 || t.isComplete || t.amount > balance + kCashWindowsPlayerSlack)
            continue;
        if (wanted < 0 || t.amount < tiers[static_cast<size_t>(wanted)].amount)
            wanted = static_cast<int>(i);
    }
    return wanted;
}

// Shared by the main screen and the opened packet. A try is counted when the tap on the withdrawal
// window's btnTixian lands, whatever comes of it, so with the default of 2 one payout and one
// failure already end the withdrawals.
bool CashWindowsPlayer::withdrawalWanted() const {
    if (!PlayerCashPoint::isEnabled || GameCtrl::isOverSeaVersion || withdrawalTries_ >= settings_.withdrawalAttempts)
        return false;
    return WantedTier(HongbaoData::tixianConfigs, PlayerCashPoint::inst().cashTotal()) >= 0;
}

// --- windows ---

MenuPlanner::Answer CashWindowsPlayer::InWindow(const BaseWindow& window, double now, bool preferVideo) {
    if (const auto* tixian = dynamic_cast<const HongbaoTixian2Win*>(&window))
        return inTixianWin(*tixian, now);
    if (const auto* tasks = dynamic_cast<const HongbaoTaskWin*>(&window))
        return inTaskWin(*tasks);
    if (dynamic_cast<const HongbaoCashOpenedWin*>(&window)) {
        uikit::UiObject* tixian = cashWindowsPlayerTappable(window.GetChild("btnTixian"));
        // A wanted withdrawal outranks the video. This tap carries the opened packet's name in its
        // label, so it uses up no try; that happens in the withdrawal window.
        if (tixian && withdrawalWanted())
            return cashWindowsPlayerTap(tixian, "btnTixian");
        if (uikit::UiObject* get2 = cashWindowsPlayerTappable(window.GetChild("btnGet2")); get2 && preferVideo)
            return cashWindowsPlayerTap(get2, "btnGet2");
        if (uikit::UiObject* close = cashWindowsPlayerTappable(window.GetChild("btnClose")))
            return cashWindowsPlayerTap(close, "btnClose");
        return kCashWindowsPlayerLeave; // the countdown runs
    }
    if (dynamic_cast<const HongbaoCashWin*>(&window)) {
        // The open button; while the packet opens (or its video plays) the player watches.
        if (uikit::UiObject* open = cashWindowsPlayerTappable(window.GetChild("bg/btnOpen")))
            return cashWindowsPlayerTap(open, "bg/btnOpen");
        return kCashWindowsPlayerLeave;
    }
    if (dynamic_cast<const HongbaoGoldWin*>(&window)) {
        // The points were credited when the packet showed.
        if (uikit::UiObject* close = cashWindowsPlayerTappable(window.GetChild("bg/btnClose")))
            return cashWindowsPlayerTap(close, "bg/btnClose");
        return kCashWindowsPlayerLeave;
    }
    if (dynamic_cast<const HongbaoAwardGoldWin*>(&window))
        return kCashWindowsPlayerLeave; // closes by itself
    if (dynamic_cast<const HwHongbao_CollectWin*>(&window)) {
        for (const char* collect : {"btnCollect", "btnCollectNoAD"})
            if (uikit::UiObject* button = cashWindowsPlayerTappable(window.GetChild(collect)))
                return cashWindowsPlayerTap(button, collect);
        if (uikit::UiObject* close = cashWindowsPlayerTappable(window.GetChild("btnClose")))
            return cashWindowsPlayerTap(close, "btnClose");
        return kCashWindowsPlayerLeave;
    }
    return {};
}

// Takes the state from window.rows and the button from the list item at the same index, so rows
// and list must be in the same order.
MenuPlanner::Answer CashWindowsPlayer::inTaskWin(const HongbaoTaskWin& window) {
    auto* list = dynamic_cast<uikit::UiList*>(window.GetChild("list"));
    // The list, the item or the component may be missing; each case ends as null and the loops
    // below move on to the next row.
    auto rowButton = [list](int index, const char* name) -> uikit::UiObject* {
        uikit::UiObject* item = list ? list->itemAt(index) : nullptr;
        auto* row = item ? item->as<uikit::UiComponent>() : nullptr;
        return row ? cashWindowsPlayerTappable(row->getChild(name)) : nullptr;
    };
    const std::vector<CashTaskInfo>& rows = window.rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].state() != CashTaskState::Done)
            continue;
        const char* get = rows[i].task.ad_get ? "btnGetAd" : "btnGet";
        if (uikit::UiObject* button = rowButton(static_cast<int>(i), get))
            return cashWindowsPlayerTap(button, get);
    }
    // Nothing to claim: on to a task that can be done now, a normal level.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].state() == CashTaskState::Done || rows[i].task.judge_type != "stage")
            continue;
        if (uikit::UiObject* go = rowButton(static_cast<int>(i), "btnGo"))
            return cashWindowsPlayerTap(go, "btnGo");
    }
    if (uikit::UiObject* close = cashWindowsPlayerTappable(window.GetChild("btnClose")))
        return cashWindowsPlayerTap(close, "btnClose");
    return kCashWindowsPlayerLeave;
}

// Sets Step::Leave before looking for the button, so if btnBack cannot be tapped yet, later looks
// still end here instead of resuming the withdrawal.
MenuPlanner::Answer CashWindowsPlayer::leaveTixianWin(const HongbaoTixian2Win& window) {
    step_ = Step::Leave;
    if (uikit::UiObject* back = cashWindowsPlayerTappable(window.GetChild("btnBack")))
        return cashWindowsPlayerTap(back, "btnBack");
    return kCashWindowsPlayerLeave;
}

// One look at the withdrawal window. The full path is Look, Select, Withdraw, WaitPayout,
// TapAgain, WaitTip, Leave. The moves into WaitPayout and WaitTip are made by Tapped, so a
// proposed tap that has not landed is simply proposed again at the next look.
MenuPlanner::Answer CashWindowsPlayer::inTixianWin(const HongbaoTixian2Win& window, double now) {
    if (tixianWin_ != &window) {
        tixianWin_ = &window;
        step_ = Step::Look;
        target_ = -1;
        stepSince_ = now;
    }
    const HongbaoTixian2_Jine* jine = window.jine;
    if (!jine || jine->items.empty()) {
        // No tiers to pick (none known, or the picker not built yet): the player gives up soon.
        return now - stepSince_ > settings_.tipWait ? leaveTixianWin(window) : kCashWindowsPlayerLeave;
    }
    const std::vector<TixianConfigActivity>& tiers = jine->shownTiers();
    auto tierButton = [&](int index) -> uikit::UiObject* {
        return index >= 0 && index < static_cast<int>(jine->items.size())
                   ? cashWindowsPlayerTappable(jine->items[static_cast<size_t>(index)])
                   : nullptr;
    };
    auto tierName = [&](int index) {
        return fmt::format("tier {}", tiers[static_cast<size_t>(index)].amount);
    };

    if (step_ == Step::Look) {
        const int selected = jine->selectedIndex();
        Outcome::Tier start;
        if (const TixianConfigActivity* tier = jine->selectedTier())
            start = {tier->type, tier->amount};
        // Recorded once a window, as step_ leaves Look before this call returns; a picker with
        // nothing selected is kept as {0, 0}.
        outcome_.pickerStarts.push_back(start);
        if (selected != cashWindowsPlayerFirstOpen(tiers)) {
            ++outcome_.pickerStartsWrong;
            engine::logf("CashWindowsPlayer: the picker starts on tier {} (type {} {}), not on the first open tier",
                         selected, start.type, start.amount);
        }
        target_ = WantedTier(tiers, PlayerCashPoint::inst().cashTotal());
        if (target_ < 0 || withdrawalTries_ >= settings_.withdrawalAttempts)
            return leaveTixianWin(window);
        step_ = Step::Select;
        stepSince_ = now;
    }
    if (target_ < 0 || target_ >= static_cast<int>(tiers.size()))
        return leaveTixianWin(window);

    switch (step_) {
    case Step::Select:
        // With selection 0 and target 2 the tier is tapped at each look until the selection reads
        // 2, and only then does btnTixian get its turn. A picker already on the target needs no
        // tap.
        if (jine->selectedIndex() != target_) {
            if (uikit::UiObject* button = tierButton(target_))
                return cashWindowsPlayerTap(button, tierName(target_));
            return kCashWindowsPlayerLeave;
        }
        step_ = Step::Withdraw;
        [[fallthrough]];
    case Step::Withdraw:
        if (uikit::UiObject* tixian = cashWindowsPlayerTappable(window.GetChild("btnTixian")))
            return cashWindowsPlayerTap(tixian, "btnTixian");
        return kCashWindowsPlayerLeave;
    case Step::WaitPayout:
        if (!tiers[static_cast<size_t>(target_)].isComplete) {
            // Failure needs both an idle window and payoutWait gone by. With the default of 8 s, a
            // payout still in progress at 10 s goes on waiting, while an idle window at 10 s is
            // given up.
            if (window.isTixianDoing || now - stepSince_ <= settings_.payoutWait)
                return kCashWindowsPlayerLeave;
            ++outcome_.withdrawalsFailed;
            engine::logf("CashWindowsPlayer: the tier of {} yuan was not paid out", tiers[static_cast<size_t>(target_)].amount);
            return leaveTixianWin(window);
        }
        // step_ moves on in the same pass, so a payout is noted once however many looks TapAgain
        // takes.
        outcome_.payoutsSeen.push_back({tiers[static_cast<size_t>(target_)].type, tiers[static_cast<size_t>(target_)].amount});
        step_ = Step::TapAgain;
        [[fallthrough]];
    case Step::TapAgain:
        if (uikit::UiObject* button = tierButton(target_))
            return cashWindowsPlayerTap(button, tierName(target_));
        return kCashWindowsPlayerLeave;
    case Step::WaitTip:
        // Look() watches for the tip every frame; it may be gone before the next look here.
        if (now - stepSince_ <= settings_.tipWait)
            return kCashWindowsPlayerLeave;
        engine::log("CashWindowsPlayer: no tip on tapping a paid-out tier");
        return leaveTixianWin(window);
    case Step::Look:
    case Step::Leave:
        break;
    }
    return leaveTixianWin(window);
}

void CashWindowsPlayer::Look() {
    if (step_ != Step::WaitTip || !BaseWindow::IsAlive(tixianWin_))
        return;
    const std::string noMore = GameStrings::Get("tipTixianNoMore");
    for (BaseWindow* w : BaseWindow::OpenWindows()) {
        const auto* tip = dynamic_cast<const TipFloatWin*>(w);
        // The tip is recognised by its text, so another TipFloatWin open at the same time is not
        // mistaken for it.
        if (tip && !tip->hasDispose && tip->content == noMore) {
            ++outcome_.noMoreTipsSeen;
            engine::log("CashWindowsPlayer: the paid-out tier answers " + noMore);
            // Leaving WaitTip keeps the next frame from counting the same tip again.
            step_ = Step::Leave;
            return;
        }
    }
}

// --- the main screen ---

std::optional<MenuPlanner::Tap> CashWindowsPlayer::OnMainScreen(double now) {
    if (!PlayerCashPoint::isEnabled || GameCtrl::isOverSeaVersion)
        return std::nullopt;
    if (!MenuPlanner::MainScreenAlone()) {
        aloneSince_ = -1.0;
        return std::nullopt;
    }
    if (aloneSince_ < 0.0)
        aloneSince_ = now;
    // The gap counts from the first look after the tap that finds the main screen alone. Back at t
    // = 100 with the defaults, settle has passed at 101 but the next errand waits until 130. The
    // initial -1.0e9 spares the first errand this gap.
    if (errandActive_) {
        errandActive_ = false;
        errandEndedAt_ = now;
    }
    if (now - aloneSince_ < settings_.settle || now - errandEndedAt_ < settings_.errandGap)
        return std::nullopt;
    MainUI* main = MainUI::inst();
    if (!main)
        return std::nullopt;
    if (withdrawalWanted())
        if (uikit::UiObject* tixian =
                cashWindowsPlayerTappable(BaseComponent::GetChild(main->mainView, kCashWindowsPlayerTixianButton)))
            return MenuPlanner::Tap{tixian, std::string("MainUI/") + kCashWindowsPlayerTixianButton};
    bool taskWaits = false;
    for (const CashTaskInfo& info : PlayerCashTask::inst().taskInfos)
        taskWaits = taskWaits || info.state() == CashTaskState::Done;
    if (taskWaits || battlesSinceTaskList_ >= battlesBeforeTaskList_)
        if (uikit::UiObject* tasks =
                cashWindowsPlayerTappable(BaseComponent::GetChild(main->mainView, kCashWindowsPlayerTaskButton)))
            return MenuPlanner::Tap{tasks, std::string("MainUI/") + kCashWindowsPlayerTaskButton};
    return std::nullopt;
}

// --- the record ---

void CashWindowsPlayer::Tapped(const std::string& label, double now) {
    if (label == std::string("MainUI/") + kCashWindowsPlayerTixianButton) {
        errandActive_ = true;
        engine::log("CashWindowsPlayer: to the withdrawal");
    } else if (label == std::string("MainUI/") + kCashWindowsPlayerTaskButton) {
        errandActive_ = true;
        ++outcome_.taskListsOpened;
        // Reset on the landed tap, not on the proposal, so a list whose tap missed stays due.
        battlesSinceTaskList_ = 0;
        battlesBeforeTaskList_ =
            random_.range(settings_.battlesBetweenTaskListsMin, settings_.battlesBetweenTaskListsMax + 1);
    } else if (label == "HongbaoTixian2Win/btnTixian" && (step_ == Step::Withdraw || step_ == Step::Select)) {
        ++withdrawalTries_;
        step_ = Step::WaitPayout;
        stepSince_ = now;
    } else if (label.rfind(kCashWindowsPlayerTierPrefix, 0) == 0 && step_ == Step::TapAgain) {
        // The same label arrives when the tier is first selected; the test for TapAgain keeps that
        // earlier tap from starting the wait for the tip.
        step_ = Step::WaitTip;
        stepSince_ = now;
    } else if (label == "HongbaoTaskWin/btnGet" || label == "HongbaoTaskWin/btnGetAd") {
        ++outcome_.tasksClaimed;
    }
}

// Clears errandActive_ without setting errandEndedAt_, so an errand that led into a battle, such
// as a task's btnGo, starts no errandGap; settle is counted anew afterwards.
void CashWindowsPlayer::BattleStarted() {
    ++battlesSinceTaskList_;
    aloneSince_ = -1.0;
    errandActive_ = false;
}

} // namespace Tankorb
