// What the built-in player does in the windows of the cash layer, and the cash errands of the main
// screen, as a first-time player with the cash layer on would; only touches (the screen player,
// ScreenAutoPlayer, taps what this answers):
//   - a closed cash packet (HongbaoCashWin and its occasions): "bg/btnOpen" (the packet plays its
//     video first where it asks for one);
//   - the points packet (HongbaoGoldWin): its points are credited when it shows, so the player
//     closes it ("bg/btnClose", once it shows);
//   - the opened packet (HongbaoCashOpenedWin): the withdraw button "btnTixian" while a withdrawal
//     is wanted (below); else the doubling video "btnGet2" when it shows and the seed says so;
//     else "btnClose" once the countdown has run out;
//   - the overseas packet: "btnCollect" or "btnCollectNoAD", then its close button;
//   - the cash-task list (HongbaoTaskWin): the get button of a finished task ("btnGet", or
//     "btnGetAd" where the task asks for a video), else the "btnGo" of a task that can be done
//     now (one of the "stage" kind: a normal level), else "btnClose";
//   - the withdrawal window (HongbaoTixian2Win): it reads which tier the picker selected first
//     (the outcome keeps it; it must be the first tier not paid out), taps the wanted tier, then
//     "btnTixian"; once the tier shows as paid out it taps the tier again and waits for the
//     "已不可再提现" tip; then "btnBack". A payout that does not come within `payoutWait` counts
//     as failed (at most `withdrawalAttempts` tries a run).
// A withdrawal is wanted while the cash layer is on and a shown tier of type 2 or more that is not
// paid out costs no more than the balance (the lowest such tier is the one taken); the player
// then opens the withdrawal window from the main screen ("CashPoint/btnTixian") or from an
// opened packet. The task list is opened from the main screen's red-packet button ("btnHongbao")
// when a task waits to be claimed, or after a seeded number of battles since the last look.
//
// Windows this player does not answer for (Default) are left to the screen player's own choice.
#pragma once

#include "engine/util/Random.h"
#include "game/autoplay/MenuPlanner.h"

#include <optional>
#include <string>
#include <vector>

namespace Tankorb {

class BaseWindow;
class HongbaoTaskWin;
class HongbaoTixian2Win;
class TixianConfigActivity;

class CashWindowsPlayer {
public:
    struct Settings {
        uint64_t seed = 0;
        // Battles between two looks at the task list when no task waits, drawn from [min, max].
        int battlesBetweenTaskListsMin = 2;
        int battlesBetweenTaskListsMax = 4;
        // Seconds the main screen must stand alone before a cash errand.
        double settle = 1.0;
        // Seconds of game time before an errand that ended may start again.
        double errandGap = 30.0;
        // Seconds the player waits for a payout (the login comes first) and for the tip of a
        // paid-out tier.
        double payoutWait = 8.0;
        double tipWait = 3.0;
        int withdrawalAttempts = 2;
    };

    struct Outcome {
        // The tier the picker selected when a withdrawal window first showed its tiers, one per
        // window ({type, amount}); `pickerStartsWrong` counts those that were not the first tier
        // not paid out.
        struct Tier {
            int type = 0;
            float amount = 0.0f;
        };
        std::vector<Tier> pickerStarts;
        int pickerStartsWrong = 0;
        // Tiers the player saw turn to paid out after its withdraw tap, and the "已不可再提现"
        // answers it saw when tapping them again.
        std::vector<Tier> payoutsSeen;
        int noMoreTipsSeen = 0;
        int withdrawalsFailed = 0;
        int taskListsOpened = 0;
        int tasksClaimed = 0;
    };

    explicit CashWindowsPlayer(Settings settings);

    // Whether `window` is one of the cash layer's windows (this player answers for it).
    [[nodiscard]] static bool IsCashWindow(const BaseWindow& window);
    // The tier a withdrawal would take now, among `tiers` as the picker shows them (the first
    // HongbaoTixian2_Jine::MAX_SHOWN); its index, or -1 when none is wanted.
    [[nodiscard]] static int WantedTier(const std::vector<TixianConfigActivity>& tiers, float balance);

    // About a cash window (built, not closing); `preferVideo`: the seed's choice for this window.
    [[nodiscard]] MenuPlanner::Answer InWindow(const BaseWindow& window, double now, bool preferVideo);
    // The main screen's cash errand now, or nothing (the menu planner goes on).
    [[nodiscard]] std::optional<MenuPlanner::Tap> OnMainScreen(double now);
    // A tap landed (any of the screen player's: this player picks out its own by label).
    void Tapped(const std::string& label, double now);
    // A battle scene came up.
    void BattleStarted();
    // Every frame: what a tap just brought up that does not stay long (the tip of a paid-out
    // tier lasts a second).
    void Look();

    [[nodiscard]] const Outcome& outcome() const { return outcome_; }

private:
    [[nodiscard]] bool withdrawalWanted() const;
    [[nodiscard]] MenuPlanner::Answer inTaskWin(const HongbaoTaskWin& window);
    [[nodiscard]] MenuPlanner::Answer inTixianWin(const HongbaoTixian2Win& window, double now);
    [[nodiscard]] MenuPlanner::Answer leaveTixianWin(const HongbaoTixian2Win& window);

    Settings settings_;
    engine::Random random_;
    Outcome outcome_;
    double aloneSince_ = -1.0;
    double errandEndedAt_ = -1.0e9;
    bool errandActive_ = false;
    int battlesSinceTaskList_ = 0;
    int battlesBeforeTaskList_ = 0;
    int withdrawalTries_ = 0;

    // The withdrawal window being worked through, and where the player is in it.
    enum class Step { Look, Select, Withdraw, WaitPayout, TapAgain, WaitTip, Leave };
    const BaseWindow* tixianWin_ = nullptr;
    Step step_ = Step::Look;
    int target_ = -1;
    double stepSince_ = 0.0;
};

} // namespace Tankorb
