// What the built-in player does on the menus when it plays the whole game, as a first-time player
// would: on the main screen, once it has settled (the windows of the way back from a battle are
// dealt with), it picks the first errand that is due, in this order, and taps its button:
//   - "signIn": the sign button shows its red mark (not signed today) -> the sign-in window,
//     where the screen player claims;
//   - "shell": a shell kind can be unlocked now -> the tanks window, its shell tab, the arrows to
//     that kind, "btnUnlock", back;
//   - "laboratory" (from user level 5): a lab still to activate, a task reward waiting or the
//     bottles enough -> the laboratory: "btnGetTask" on a locked lab, then on the task screen
//     every "btnGetAward", "btnActivate" once it is enabled, "btnBack";
//   - "challenge" (from user level 5): the challenge button is enabled -> the challenge window's
//     "btnStart";
//   - "endless": now and then (after a seeded number of normal levels since the last one) ->
//     "btnEndless";
//   - "level": the next normal level -> "btnStart".
// An errand that ended back on the main screen is not started again for a minute of game time,
// so that a button which does not do what the player hoped for is not tapped for ever; one that
// led into a battle needs no rest. The new-shell window leads to the
// tanks window ("btnGo") when its kind can be unlocked now.
//
// The planner only chooses; the screen player (ScreenAutoPlayer) taps through its finger and
// asks the planner first about every window (InWindow) and, when no window wants a tap, about the
// screens (OnScreen). Decisions read what the screen shows (a red mark, an enabled button, the
// kind in the middle of a carousel) and what a player knows of the own game (level, bottles, the
// task book); actions are only touches.
#pragma once

#include "engine/util/Random.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace uikit {
class UiObject;
}

namespace Tankorb {

class BaseWindow;

class MenuPlanner {
public:
    struct Settings {
        uint64_t seed = 0;
        // Normal levels started between two endless runs (and before the first), drawn from
        // [min, max] anew after each endless run. An endless run of a good player lasts some
        // sixty chapters, the time of a dozen levels.
        int levelsBetweenEndlessMin = 6;
        int levelsBetweenEndlessMax = 10;
        // Seconds the main screen must stand still (no window, no other screen) before an errand.
        double settle = 1.0;
        // Seconds of game time before an errand that ended may start again.
        double errandGap = 60.0;
        // Seconds the player leaves a screen alone after tapping on it.
        double watchAfterTap = 1.0;
    };

    // The planner's answer about a window: leave it to the screen player's own choice, leave it
    // alone for now, or tap `button` (named `name` in the record).
    struct Answer {
        enum class Kind { Default, Leave, Tap };
        Kind kind = Kind::Default;
        uikit::UiObject* button = nullptr;
        std::string name;
    };
    struct Tap {
        uikit::UiObject* button = nullptr;
        std::string label; // "<screen>/<button>" ("MainUI/btnStart")
    };

    explicit MenuPlanner(Settings settings);

    // About `window` (built, not closing), asked before the screen player chooses for it.
    [[nodiscard]] Answer InWindow(const BaseWindow& window);
    // With no window to tap: the tap on a screen (the main screen's errand, the lab task screen),
    // or nothing. `now` is the engine's unscaled time.
    [[nodiscard]] std::optional<Tap> OnScreen(double now);
    // A tap the screen player made for the planner landed (the record of errands).
    void Tapped(const std::string& label, double now);
    // A battle scene came up: the errand under way led there and is over.
    void BattleStarted(double now);

    // Errands started, by name.
    [[nodiscard]] const std::map<std::string, int>& errandsStarted() const { return started_; }

    // The errands in the order they are tried.
    enum class Errand { SignIn, Shell, Laboratory, Challenge, Endless, Level, Count };
    [[nodiscard]] static const char* NameOf(Errand errand);

    // The main screen stands alone: MainUI up and done with its way back from battle, no window
    // open, no other screen on the layer "Sprite", no tutorial overlay.
    [[nodiscard]] static bool MainScreenAlone();
    // The first shell kind that can be unlocked now, 0 for none.
    [[nodiscard]] static int UnlockableShell();
    // The laboratory has work: a lab to start activating, a task reward waiting, or the bottles
    // that activate the lab under way.
    [[nodiscard]] static bool LaboratoryHasWork();

private:
    struct ErrandRule {
        Errand errand;
        bool (MenuPlanner::*due)() const;
        // The main screen's button: a path in "MainUI", or in the start group that shows when
        // `inStartGroup`.
        const char* button;
        bool inStartGroup;
    };
    static const std::array<ErrandRule, static_cast<size_t>(Errand::Count)> kErrandRules;

    [[nodiscard]] bool dueSignIn() const;
    [[nodiscard]] bool dueShell() const;
    [[nodiscard]] bool dueLaboratory() const;
    [[nodiscard]] bool dueChallenge() const;
    [[nodiscard]] bool dueEndless() const;
    [[nodiscard]] bool dueLevel() const;
    [[nodiscard]] bool rested(Errand errand) const;

    // The main screen's object at `path` (in the shown start group when `inStartGroup`).
    [[nodiscard]] static uikit::UiObject* mainButton(const char* path, bool inStartGroup);
    [[nodiscard]] std::optional<Tap> onMainScreen(double now);
    [[nodiscard]] std::optional<Tap> onLabTasks();
    [[nodiscard]] Answer inTanksWin(const BaseWindow& window) const;
    [[nodiscard]] Answer inLaboratoryWin(const BaseWindow& window) const;
    [[nodiscard]] Answer inTiaoZhanWin(const BaseWindow& window) const;
    [[nodiscard]] Answer inNewAmmoWin(const BaseWindow& window) const;

    Settings settings_;
    engine::Random random_;
    // The errand under way (Count: none) and the one whose button tap is pending.
    Errand active_ = Errand::Count;
    Errand asked_ = Errand::Count;
    std::array<double, static_cast<size_t>(Errand::Count)> endedAt_{};
    // Since when the main screen has stood alone (negative: it does not now).
    double aloneSince_ = -1.0;
    double lastTap_ = -1.0e9;
    double now_ = 0.0;
    // Normal levels started since the last endless run, and how many are wanted before the next.
    int levelsSinceEndless_ = 0;
    int levelsBeforeEndless_ = 0;
    std::map<std::string, int> started_;
};

} // namespace Tankorb
