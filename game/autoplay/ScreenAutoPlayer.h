// The built-in player of a whole run: it looks at the screen as a person does and taps what a
// player would, only by touches (its Tapper). In every window it taps the get button, or the
// video button when a video is ready and the seed says so; in the relive offer the video when it
// is offered, at most once per run, and otherwise it gives up ("btnGo"); in result windows the
// back button when there is nothing to take; "btnOK" of the congratulation and announcement
// windows; an interstitial's close button. In battle it hands the finger to a BattleAutoPlayer
// that it adds to each battle scene as it comes up, which aims and touches the HUD.
//
// It follows the tutorial as a first-time player does: while an overlay shows on the layer
// "Guide" it taps the overlay's own button where it has one ("btnOK"), the trial card anywhere,
// and otherwise inside the marked area ("op"), whatever lies under it, and nothing else; the
// battle player waits meanwhile.
//
// The windows of the cash layer are played by a CashWindowsPlayer, which has the first say in
// them; they stand above the tutorial's overlays, so while one is on top it is dealt with before
// the overlay is followed.
//
// With `playMenus` it plays the whole game from the main screen: a MenuPlanner chooses the
// errands of the menus and has the first say in the windows it knows; this player taps for it.
//
// It lives on an object kept across scene loads, made by whoever starts the run. The outcome is
// shared with the creator, who reads it after the engine stopped.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/util/Random.h"
#include "game/autoplay/BattleAutoPlayer.h"
#include "game/autoplay/CashWindowsPlayer.h"
#include "game/autoplay/MenuPlanner.h"
#include "game/autoplay/Tapper.h"

#include <map>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace uikit {
class UiObject;
}

namespace Tankorb {

class BaseWindow;
class BattleCtrl;

class ScreenAutoPlayer : public engine::Behaviour {
public:
    struct Settings {
        uint64_t seed = 0;
        // The chance that the player takes a ready video instead of the plain reward.
        float videoChance = 0.5f;
        // Relive videos per run.
        int relives = 1;
        Tapper::Timing timing{};
        // Seconds the player leaves a window alone after tapping in it.
        double watchAfterTap = 1.5;
        // The whole game: the menus are played too (MenuPlanner).
        bool playMenus = false;
        MenuPlanner::Settings menus{}; // its seed is this player's

    };

    struct Outcome {
        // Every tap, as "<window class>/<button>" ("BattleResultSuccWin/btnPlay"); the battle's
        // touches are counted in battle.
        std::vector<std::string> taps;
        int relivesTaken = 0;
        // The battles played, summed over the battle scenes.
        BattleAutoPlayer::Outcome battle;
        // Battle scenes that came up, by mode ("normal", "endless", "tz").
        std::map<std::string, int> runs;
        // With the menus: the errands started, by name (MenuPlanner).
        std::map<std::string, int> errands;
        // With the menus: what was alive when the main screen first stood alone after each
        // battle (a soak test looks for objects that pile up).
        struct MainScreenSample {
            int battles = 0; // battle scenes so far
            double gameSeconds = 0.0;
            size_t uiObjects = 0;
            size_t sceneObjects = 0;
        };
        std::vector<MainScreenSample> mainScreens;
        // What the player saw and did in the cash windows.
        CashWindowsPlayer::Outcome cash;
    };

    // What the player taps in a window: the button object and its name.
    struct Choice {
        uikit::UiObject* button = nullptr;
        std::string name;
    };
    // The button a player taps in `window` now, if one can be tapped: see the file comment.
    // `reliveLeft`: a relive video may still be taken; `preferVideo`: the seed's choice for this
    // window between a ready video and the plain reward.
    [[nodiscard]] static std::optional<Choice> ChooseTap(const BaseWindow& window, bool reliveLeft,
                                                         bool preferVideo);

    // The name of a battle mode in the record: "normal", "endless", "tz" ("none" for another).
    [[nodiscard]] static std::string RunModeName(int mode);

    // `outcome` may be null (then the player keeps its own).
    explicit ScreenAutoPlayer(Settings settings, std::shared_ptr<Outcome> outcome = nullptr);
    ~ScreenAutoPlayer() override;

    void update() override;

    [[nodiscard]] const Outcome& outcome() const { return *outcome_; }
    [[nodiscard]] Tapper& finger() { return *finger_; }

private:
    // The game's windows now open and built, newest first.
    [[nodiscard]] static std::vector<BaseWindow*> gameWindows();
    // Taps a window's button or an ad's close button; false when there is nothing to tap.
    bool tapWindows(double now);
    bool closeInterstitial();
    // The planner's tap on a screen, with no window to tap.
    bool tapScreens(double now);
    // The tap the open tutorial overlay asks for; true while an overlay shows (nothing else is
    // tapped then), whether a tap was made or not.
    bool followGuide(double now);
    void followBattle(double now);
    // The first time the main screen stands alone after a battle: a sample of what is alive.
    void sampleMainScreen(double now);
    // The newest readable window is one of the cash layer's.
    [[nodiscard]] static bool cashWindowOnTop();

    Settings settings_;
    std::shared_ptr<Outcome> outcome_;
    engine::Random random_;
    std::shared_ptr<Tapper> finger_;
    // Per window: the seed's choice (drawn once, when the window is first looked at) and when
    // the player last tapped in it (a person watches what the tap did before tapping again).
    struct Seen {
        bool prefersVideo = false;
        double lastTap = -1.0e9;
    };
    std::unordered_map<const BaseWindow*, Seen> seen_;
    // The tap in progress (its finger request): a window's button, for the record once done.
    uint64_t pendingRequest_ = 0;
    std::string pendingTap_;
    bool pendingRelive_ = false;
    bool pendingForPlanner_ = false;
    std::unique_ptr<MenuPlanner> planner_; // with playMenus only
    CashWindowsPlayer cash_;
    int battles_ = 0;
    double lastGuideTap_ = -1.0e9;
    int sampledAfter_ = -1; // the battle count of the last sample
    // The object of the controller the battle player was added for (empty once its scene is
    // gone), and the battle outcome every battle scene adds to.
    engine::ObjectHandle<engine::GameObject> battleObject_;
    std::shared_ptr<BattleAutoPlayer::Outcome> battleOutcome_;
};

} // namespace Tankorb
