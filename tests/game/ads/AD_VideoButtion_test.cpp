// AD_VideoButtion on the desktop SDK, driven as a player drives it: taps at screen positions go
// through the UI root's hit test, the video plays as the desktop placeholder (a countdown on
// "TopTop") and its result comes back as the SDK's message. Covers readiness (shown only while
// ready, the owner and analytics told once per change), a video watched end to end (sounds,
// time scale, reward once, the cash layer's count), failed and unready videos, ads disabled,
// results that are not awaited, and a button disposed before its result.
#include "game/startup/GameStartup.h"
#include "support/AdFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/sdk/ADManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"
#include "uikit/UiObject.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using Tankorb::AD_VideoButtion;
using Tankorb::AdNames;
using Tankorb::BaseComponent;
using Tankorb::GameCtrl;
using Tankorb::PlayerCashPoint;

namespace {

// Placement name shared by the ready list, the button and the simulated SDK message.
const std::string kVideo(AdNames::VIDEO_BATTLE_SUCC);
const std::string kLabel = "kwib_AD_level_win"; // its analytics name

constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10, "reward_diamond": 0}],
  "cash_ranges": [
    {"id": 1, "got1": 0, "got2": 5, "random1": 0.5, "random2": 1.0},
    {"id": 2, "got1": 0, "got2": 100, "random1": 0.05, "random2": 0.1},
    {"id": 3, "got1": 0, "got2": 100, "random1": 0.2, "random2": 0.2},
    {"id": 4, "got1": 0, "got2": 100, "random1": 0.3, "random2": 0.3}
  ],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

// A window-like owner holding one video button made from the package's AD_VideoButtionUI, placed
// on the layer "Window"; the owner's handlers record what they hear.
class AD_VideoButtionTest : public testsupport::AdFixture {
protected:
    // Order matters: the base fixture first, then the views and the config, and the owner last. If
    // the config fails to load, the ASSERT ends SetUp and the test body is skipped.
    void SetUp() override {
        AdFixture::SetUp();
        Tankorb::GameStartup::Install(); // the game's desktop ad views
        auto error = Tankorb::DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        owner = std::make_unique<BaseComponent>();
    }
    void TearDown() override {
        // The owner can be null when SetUp stopped at the config. Some tests have already disposed
        // it, so Dispose is called a second time there and must tolerate that. It runs before the
        // base teardown, while the layers and scene still exist.
        if (owner)
            owner->Dispose();
        owner.reset();
        AdFixture::TearDown();
    }

    // Adds the button to the owner, which takes the raw pointer over. The three handlers write
    // into the fixture's fields, which outlive the button. Readiness is already checked during
    // construction, so desktopAds must be configured before this call.
    AD_VideoButtion& makeButton(std::string adName = kVideo) {
        buttonObj = place("AD_VideoButtionUI", "Window", 225.0f, 900.0f);
        button = owner->AddComp(new AD_VideoButtion(
            buttonObj, std::move(adName), [this](bool watched) { finished.push_back(watched); },
            [this](bool ready) { readies.push_back(ready); }, [this] { ++preTaps; }));
        return *button;
    }
    void tapButton() { tapCentre(*buttonObj); }
    [[nodiscard]] glm::vec2 buttonCentre() const { return screenOf(*buttonObj, buttonObj->size() * 0.5f); }
    // Created on first use, so just the tests that care about sound add a source; later calls
    // return the same one.
    engine::AudioSource& music() {
        if (!music_) {
            music_ = &scene().createObject("music").addBehaviour<engine::AudioSource>();
            music_->setMute(false);
        }
        return *music_;
    }
    // The text of a child of the video placeholder on "TopTop", or nullopt without one.
    std::optional<std::string> placeholderText(std::string_view child) {
        // Reads the first child of the layer, so it expects the placeholder to be alone there. A
        // missing child and a missing placeholder both give nullopt.
        uikit::UiComponent& top = layer("TopTop");
        if (top.numChildren() == 0)
            return std::nullopt;
        auto* view = top.getChildAt(0)->as<uikit::UiComponent>();
        uikit::UiObject* o = view ? view->getChild(child) : nullptr;
        return o ? std::optional<std::string>(o->text()) : std::nullopt;
    }

    // Owns the button component; buttonObj and button below are borrowed and may dangle once the
    // owner has been disposed.
    std::unique_ptr<BaseComponent> owner;
    uikit::UiObject* buttonObj = nullptr;
    AD_VideoButtion* button = nullptr;
    // One entry per result or readiness report, in order, so the tests can check how often a
    // handler ran as well as what it heard.
    std::vector<bool> finished;
    std::vector<bool> readies;
    int preTaps = 0;
    engine::AudioSource* music_ = nullptr;
};

TEST_F(AD_VideoButtionTest, AWatchedVideoRunsEndToEndOnTheDesktopPlaceholder) {
    desktopAds({kVideo}, true, 3.0);
    music();
    engine().time().setTimeScale(0.0); // a battle paused behind the reward window
    AD_VideoButtion& b = makeButton();
    b.AutoRefresh();
    ASSERT_TRUE(buttonObj->visible()) << "ready: shown";
    // The button was checked at construction and again by AutoRefresh, yet the show is reported
    // once.
    EXPECT_EQ(countLogged(tjLine("onVideoShow", kLabel)), 1);

    tapButton();
    EXPECT_EQ(preTaps, 1);
    EXPECT_TRUE(b.isAdPlay);
    EXPECT_TRUE(logged("AD_VideoButtion: onClickMe adName: level_win_mfzs"));
    EXPECT_TRUE(logged(tjLine("onVideoPlay", kLabel)));
    EXPECT_TRUE(music().mute()) << "the game is silent while the video plays";
    ASSERT_EQ(layerChildren("TopTop"), 1) << "the placeholder covers the screen";
    EXPECT_EQ(placeholderText("adName"), kVideo);
    EXPECT_EQ(placeholderText("countdown"), "3");
    // The same screen point that reached the button a moment ago must now hit something on the
    // placeholder's layer.
    uikit::UiObject* hit = root().hitTest(buttonCentre());
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isDescendantOf(&layer("TopTop"))) << "a tap during the video does not reach the game";

    // 3 - 1.05 leaves 1.95 seconds, displayed as "2", so the countdown rounds up. It advances even
    // though the time scale is 0.
    gameSeconds(1.05);
    EXPECT_EQ(placeholderText("countdown"), "2")
        << "the countdown runs on real time while the game is paused";
    EXPECT_TRUE(finished.empty());

    // The total is now 2.95 seconds, just short of the end; the next 0.2 brings it to 3.15 and the
    // result arrives. The narrow window pins the length from both sides.
    gameSeconds(1.9);
    EXPECT_TRUE(finished.empty()) << "not before the video's three seconds";
    gameSeconds(0.2);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(layerChildren("TopTop"), 0);
    EXPECT_FALSE(b.isAdPlay);
    // The scale was set to 0 above, so this shows that the result handling writes it back to 1.
    EXPECT_DOUBLE_EQ(engine().time().timeScale(), 1.0) << "the paused battle goes on";
    EXPECT_FALSE(music().mute());
    EXPECT_EQ(countLogged(tjLine("onVideoCompleted", kLabel)), 1);
    EXPECT_EQ(countLogged(tjLine("onVideoFinish", kLabel)), 1);

    // A further full video length passes, enough for a repeated result to show up.
    gameSeconds(3.0);
    EXPECT_EQ(finished.size(), 1u) << "the reward is given once";
}

// One outcome of a video; videoNumsAdded is the expected change of the counter, not its value.
struct ResultCase {
    const char* name;
    bool cashLayerOn;
    bool watched;
    int videoNumsAdded;
};

TEST_F(AD_VideoButtionTest, TheResultReachesTheOwnerAndAWatchedVideoCountsForTheCashLayerWhileItIsOn) {
    const std::vector<ResultCase> cases{
        {"cash layer on, watched", true, true, 1},
        {"cash layer on, closed early", true, false, 0},
        {"cash layer off, watched", false, true, 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the log are shared by the rows, and both are checked for exact contents, so
        // each row starts with them empty.
        finished.clear();
        clearLog();
        PlayerCashPoint::isEnabled = c.cashLayerOn;
        // The counter lives in a shared instance and keeps what earlier rows added, so the
        // difference is compared.
        const int before = PlayerCashPoint::inst().videoNums();
        desktopAds({kVideo}, c.watched, 0.5);
        makeButton();
        tapButton();
        gameSeconds(0.6);
        EXPECT_EQ(finished, std::vector<bool>{c.watched});
        EXPECT_EQ(PlayerCashPoint::inst().videoNums() - before, c.videoNumsAdded);
        // Completed is logged for a watched video only, while finish is logged for an early close
        // as well.
        EXPECT_EQ(countLogged(tjLine("onVideoCompleted", kLabel)), c.watched ? 1 : 0);
        EXPECT_EQ(countLogged(tjLine("onVideoFinish", kLabel)), 1);
        // Removes this row's button before the next row makes another one for the same placement,
        // so a single component answers each result.
        owner->ClearComponents();
    }
}

TEST_F(AD_VideoButtionTest, AnUnreadyVideoIsHiddenOpensNothingAndNeverAnswers) {
    desktopAds({}, true, 0.5);
    music();
    AD_VideoButtion& b = makeButton();
    EXPECT_FALSE(buttonObj->visible());
    EXPECT_FALSE(b.isReady());
    // The first check reports even a negative state, so an owner can set up its display without
    // assuming a default.
    EXPECT_EQ(readies, std::vector<bool>{false});

    tapButton();
    EXPECT_EQ(preTaps, 0) << "a hidden button takes no tap";

    b.onClickMe(); // as a window that calls it anyway
    // The button goes on waiting although nothing opened: isAdPlay is set by the click and no
    // result arrives to clear it.
    EXPECT_TRUE(b.isAdPlay);
    EXPECT_EQ(layerChildren("TopTop"), 0) << "nothing opens";
    EXPECT_FALSE(music().mute()) << "the sounds are not left muted";
    gameSeconds(2.0);
    EXPECT_TRUE(finished.empty()) << "no result ever comes";
    EXPECT_FALSE(logged("onVideoShow"));
}

TEST_F(AD_VideoButtionTest, WithAdsDisabledTheButtonIsShownAndATapRewardsAtOnceWithoutAVideo) {
    // Has to be set before the button is made, because the constructor already decides whether to
    // show it. The SDK is set to no ready ads and unwatched videos, so the true result below
    // cannot come from it.
    GameCtrl::isAdEnabled = false;
    desktopAds({}, false, 0.5); // whatever the SDK would say
    engine().time().setTimeScale(0.0);
    AD_VideoButtion& b = makeButton();
    EXPECT_TRUE(buttonObj->visible());
    EXPECT_TRUE(b.isReady());

    tapButton();
    // No frame has run since the tap, so the reward is given synchronously.
    EXPECT_EQ(finished, std::vector<bool>{true}) << "within the tap";
    EXPECT_FALSE(b.isAdPlay);
    EXPECT_EQ(layerChildren("TopTop"), 0);
    EXPECT_FALSE(logged("onVideoPlay"));
    // The shortcut without a video also has to resume the paused game, as a real result does.
    EXPECT_DOUBLE_EQ(engine().time().timeScale(), 1.0);
}

TEST_F(AD_VideoButtionTest, OnlyTheAwaitedResultIsHeard) {
    desktopAds({kVideo}, true, 0.5);
    AD_VideoButtion& b = makeButton();
    tapButton();
    // Called directly because the placeholder now blocks taps. The second start does not queue a
    // second reward: one result answers both, and finished holds a single true.
    b.onClickMe(); // a second start before the result (the placeholder takes real taps): both wait on it
    gameSeconds(0.6);
    EXPECT_EQ(finished, std::vector<bool>{true});

    // The message joins placement and outcome with '#'. It is well formed and positive, so it is
    // dropped purely because the button is no longer waiting.
    Qs::ADManager::Instance()->VideoCallBack(kVideo + "#true");
    gameSeconds(0.2);
    EXPECT_EQ(finished.size(), 1u) << "a result while no video is awaited does nothing";
}

TEST_F(AD_VideoButtionTest, AResultAfterTheButtonWasDisposedIsDropped) {
    desktopAds({kVideo}, true, 0.5);
    music();
    makeButton();
    tapButton();
    owner->Dispose(); // the window closed while the video played
    // Disposing and freeing are separate steps. Freeing here makes sure the late result meets a
    // button that is really gone, not one merely marked as disposed.
    BaseComponent::ReleaseDisposed();
    gameSeconds(0.8);
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(logged("onVideoCompleted"));
    // The unmuting belongs to the SDK side of the call and not to the button, so it survives the
    // button's disposal.
    EXPECT_FALSE(music().mute()) << "the SDK's result still gives the sound back";
}

TEST_F(AD_VideoButtionTest, AnOwnerThatClosesInItsResultHandlerStillHasTheVideoCounted) {
    PlayerCashPoint::isEnabled = true;
    desktopAds({kVideo}, true, 0.5);
    buttonObj = place("AD_VideoButtionUI", "Window", 225.0f, 900.0f);
    // The handler does the worst an owner can do: it disposes the button's owner while the button
    // is still delivering the result, then throws. Counting must not depend on the handler
    // returning normally, and the exception must end up in the log instead of leaving the frame.
    owner->AddComp(new AD_VideoButtion(buttonObj, kVideo, [this](bool watched) {
        finished.push_back(watched);
        owner->Dispose();
        throw std::runtime_error("reward window gone");
    }));
    const int before = PlayerCashPoint::inst().videoNums();
    tapButton();
    gameSeconds(0.6);
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(PlayerCashPoint::inst().videoNums(), before + 1);
    EXPECT_TRUE(logged("AD_VideoButtion: onAdFinished error: reward window gone"));
}

TEST_F(AD_VideoButtionTest, TheOwnerAndAnalyticsHearOfReadinessOncePerChange) {
    desktopAds({kVideo});
    AD_VideoButtion& b = makeButton();
    b.AutoRefresh();
    // The time step is two seconds per frame, long enough for AutoRefresh to check again each
    // time.
    uiFrames(3, 2.0f); // three more checks, all "ready"
    EXPECT_EQ(readies, std::vector<bool>{true});
    EXPECT_EQ(countLogged(tjLine("onVideoShow", kLabel)), 1);

    // Readiness changes under a living button; the next check has to notice it without any call
    // from the test.
    desktopAds({});
    uiFrames(1, 2.0f);
    EXPECT_FALSE(buttonObj->visible());
    desktopAds({kVideo});
    uiFrames(1, 2.0f);
    EXPECT_TRUE(buttonObj->visible());
    // The drop to false is told to the owner but adds no show to the log, so three reports go with
    // two onVideoShow lines.
    EXPECT_EQ(readies, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(countLogged(tjLine("onVideoShow", kLabel)), 2);
}

TEST_F(AD_VideoButtionTest, AReadinessHandlerThatThrowsIsLoggedAndTheButtonIsStillShown) {
    desktopAds({kVideo});
    buttonObj = place("AD_VideoButtionUI", "Window", 225.0f, 900.0f);
    // The handler throws while the button is still being constructed. An escaping exception would
    // abort the creation, so it has to be caught before the visibility is settled.
    auto* b = owner->AddComp(new AD_VideoButtion(
        buttonObj, kVideo, [](bool) {}, [](bool) { throw std::runtime_error("no label yet"); }));
    EXPECT_TRUE(b->isReady());
    EXPECT_TRUE(buttonObj->visible());
    EXPECT_TRUE(logged("AD_VideoButtion: onAdReady error: no label yet"));
}

// The effects come through the controller's effect loader: a controller whose start-up stops
// early (this fixture has no strings) still loads templates.
TEST_F(AD_VideoButtionTest, AnEffectIsShownAsACopyInTheButtonsGraphInPlaceOfThePreviousOne) {
    // The templates must exist on disk before the effects are requested; Effect_missing is
    // deliberately given no file.
    writeFile("tankorb/effects/Effect_greenButton.json",
              R"({"name": "Effect_greenButton", "children": [{"name": "glow"}]})");
    writeFile("tankorb/effects/Effect_yellowButton.json", R"({"name": "Effect_yellowButton"})");
    // Must come before the first effect is shown, since the loader is reached through the
    // controller instance.
    scene().createObject("GameCtrl").addBehaviour<GameCtrl>();
    ASSERT_NE(GameCtrl::inst(), nullptr);
    desktopAds({kVideo});
    AD_VideoButtion& b = makeButton();
    auto* graph = dynamic_cast<uikit::UiGraph*>(b.GetChild("effect"));
    ASSERT_NE(graph, nullptr);

    b.ShowGreenEffect();
    gameSeconds(0.1); // the template loads on a later frame
    engine::GameObject* green = graph->heldObject();
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->name(), "Effect_greenButton");
    ASSERT_NE(green->parent(), nullptr);
    // Active itself but inactive in the hierarchy means that a parent above the copy is switched
    // off, so the parent must stay inactive for this to hold.
    EXPECT_FALSE(green->activeInHierarchy()) << "kept out of the scene cameras' picture";
    EXPECT_TRUE(green->activeSelf()) << "but drawn into the graph";

    b.ShowYellowEffect();
    gameSeconds(0.1);
    ASSERT_NE(graph->heldObject(), nullptr);
    EXPECT_EQ(graph->heldObject()->name(), "Effect_yellowButton");
    EXPECT_EQ(scene().findByName("Effect_greenButton", true), nullptr) << "the previous copy is gone";

    // The loaded copy may be replaced only once its successor is available; clearing the graph
    // first would leave it empty here.
    b.ShowEffect("Effect_missing");
    gameSeconds(0.1);
    ASSERT_NE(graph->heldObject(), nullptr) << "a missing effect leaves the shown one";

    // Disposal has to remove both the copy and the holder object, since they live in the scene and
    // not in the UI tree.
    owner->Dispose();
    gameSeconds(0.1);
    EXPECT_EQ(scene().findByName("AD_VideoButtion_effect", true), nullptr);
    EXPECT_EQ(scene().findByName("Effect_yellowButton", true), nullptr);
}

TEST_F(AD_VideoButtionTest, TheButtonsTitleFitsInBothLanguages) {
    expectTextsFitInBothLanguages({"AD_VideoButtionUI"});
}

} // namespace
