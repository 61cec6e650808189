// The screen player in windows: what it chooses to tap from the buttons a window shows (reward,
// ready video by the seed's choice, the relive video at most once, give up, back, OK), and that
// it gets there only by touches of the engine's input, waiting for each window to be tappable.
#include "game/autoplay/ScreenAutoPlayer.h"

#include "engine/input/Input.h"
#include "game/events/GameEvents.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "game/ui/UIFrameDriver.h"
#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {

// A window with the buttons a test asks for; each click is noted and, for a closing button,
// closes the window as the game's windows do.
class ScreenPlayerSampleWin : public BaseWindow {
public:
    ScreenPlayerSampleWin(std::set<std::string> hidden, std::vector<std::string>* clicks,
                          bool closeOnClick = true) {
        createUI("Scr", "SampleWinUI", [this, hidden, clicks, closeOnClick] {
            for (const char* name : {"btnGet", "btnPlay", "btnGo", "btnBack", "btnOK", "btnResume"}) {
                uikit::UiObject* button = GetChild(name);
                if (!button)
                    continue;
                button->setVisible(!hidden.count(name));
                button->onClick([this, clicks, closeOnClick, n = std::string(name)] {
                    clicks->push_back(n);
                    if (closeOnClick)
                        Close();
                });
            }
        });
    }
};

namespace {

using nlohmann::json;

json buttonNode(const std::string& name, int y) {
    return {{"type", "graph"}, {"name", name}, {"xy", {100, y}}, {"size", {300, 90}}};
}

class ScreenAutoPlayerTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BaseWindow::eventNameOnOpen = std::string(GameEvents::WINDOW_OPENED);
        json body = {{"size", {500, 900}}, {"children", json::array()}};
        int y = 40;
        for (const char* name : {"btnGet", "btnPlay", "btnGo", "btnBack", "btnOK", "btnResume"}) {
            body["children"].push_back(buttonNode(name, y));
            y += 130;
        }
        json full = {
            {"size", {750, 1334}},
            {"children",
             {{{"type", "graph"}, {"name", "mask"}, {"size", {750, 1334}}},
              {{"type", "component"}, {"name", "win"}, {"src", "ui://Scr/Body"}, {"xy", {125, 200}}}}}};
        json noButtons = {
            {"size", {750, 1334}},
            {"children", {{{"type", "component"}, {"name", "win"}, {"src", "ui://Scr/Empty"}}}}};
        writePackage(
            "Scr",
            {{{"name", "SampleWinUI"}, {"type", "component"}, {"file", "SampleWinUI.json"}},
             {{"name", "Body"}, {"type", "component"}, {"file", "Body.json"}},
             {{"name", "Empty"}, {"type", "component"}, {"file", "Empty.json"}}},
            {{"SampleWinUI.json", full}, {"Body.json", body}, {"Empty.json", {{"size", {300, 200}}}}});
        scene().createObject("UI").addBehaviour<UIFrameDriver>();
    }

    // Opens a sample window with every button but `hidden` shown, and lets it finish opening.
    ScreenPlayerSampleWin* open(std::set<std::string> hidden, bool closeOnClick = true) {
        auto* w = new ScreenPlayerSampleWin(std::move(hidden), &clicks, closeOnClick);
        runSeconds(1.0);
        return w;
    }
    // Only these buttons of the six shown.
    static std::set<std::string> allBut(std::set<std::string> shown) {
        std::set<std::string> hidden;
        for (const char* name : {"btnGet", "btnPlay", "btnGo", "btnBack", "btnOK", "btnResume"})
            if (!shown.count(name))
                hidden.insert(name);
        return hidden;
    }
    ScreenAutoPlayer& addPlayer(uint64_t seed, float videoChance = 0.5f) {
        ScreenAutoPlayer::Settings settings;
        settings.seed = seed;
        settings.videoChance = videoChance;
        return scene().createObject("Player").addBehaviour<ScreenAutoPlayer>(settings, outcome);
    }

    std::vector<std::string> clicks;
    std::shared_ptr<ScreenAutoPlayer::Outcome> outcome = std::make_shared<ScreenAutoPlayer::Outcome>();
};

struct ChoiceCase {
    const char* name;
    std::set<std::string> shown;
    bool reliveLeft;
    bool preferVideo;
    const char* expected; // "" : nothing to tap
};

class ScreenAutoPlayerChoiceTest : public ScreenAutoPlayerTest,
                                   public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ScreenAutoPlayerChoiceTest, TapsWhatAPlayerWouldAmongTheButtonsShown) {
    const ChoiceCase& c = GetParam();
    ScreenPlayerSampleWin* w = open(allBut(c.shown));
    auto choice = ScreenAutoPlayer::ChooseTap(*w, c.reliveLeft, c.preferVideo);
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(choice.has_value()) << choice->name;
        return;
    }
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->name, c.expected);
    EXPECT_EQ(choice->button, w->GetChild(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenAutoPlayerChoiceTest,
    ::testing::Values(ChoiceCase{"RewardWithoutVideoWish", {"btnGet", "btnPlay"}, true, false, "btnGet"},
                      ChoiceCase{"RewardWithVideoWish", {"btnGet", "btnPlay"}, true, true, "btnPlay"},
                      ChoiceCase{"NoVideoReady", {"btnGet"}, true, true, "btnGet"},
                      ChoiceCase{"ReliveOffered", {"btnGo", "btnPlay"}, true, false, "btnPlay"},
                      ChoiceCase{"ReliveUsedUp", {"btnGo", "btnPlay"}, false, true, "btnGo"},
                      ChoiceCase{"ReliveWithoutVideo", {"btnGo"}, true, true, "btnGo"},
                      ChoiceCase{"FailureWindow", {"btnBack"}, true, true, "btnBack"},
                      ChoiceCase{"ResultWithRewardAndBack", {"btnGet", "btnBack"}, true, false, "btnGet"},
                      ChoiceCase{"Congratulation", {"btnOK"}, true, true, "btnOK"},
                      ChoiceCase{"Pause", {"btnResume", "btnBack"}, true, false, "btnResume"},
                      ChoiceCase{"Encouragement", {}, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenAutoPlayerTest, ADisabledButtonIsNotChosen) {
    ScreenPlayerSampleWin* w = open(allBut({"btnGet", "btnBack"}));
    w->GetChild("btnGet")->setEnabled(false);
    auto choice = ScreenAutoPlayer::ChooseTap(*w, true, false);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->name, "btnBack");
}

TEST_F(ScreenAutoPlayerTest, TapsThroughTheWindowsOnlyByTouchesAndRecordsEachTap) {
    addPlayer(9, 0.0f); // never the video
    open(allBut({"btnGet", "btnPlay"}));
    runSeconds(3.0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnGet"}));
    EXPECT_EQ(outcome->taps, (std::vector<std::string>{"ScreenPlayerSampleWin/btnGet"}));
    // Every click came from the engine's input: the finger's own count matches.
    EXPECT_EQ(scene().findBehaviours<ScreenAutoPlayer>().front()->finger().taps(), 1);
}

TEST_F(ScreenAutoPlayerTest, TheReliveVideoIsTakenOncePerRunThenTheOfferIsGivenUp) {
    addPlayer(9, 0.0f);
    open(allBut({"btnGo", "btnPlay"}));
    runSeconds(3.0);
    open(allBut({"btnGo", "btnPlay"}));
    runSeconds(3.0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnPlay", "btnGo"}));
    EXPECT_EQ(outcome->relivesTaken, 1);
}

TEST_F(ScreenAutoPlayerTest, TheSeedDecidesBetweenAReadyVideoAndTheRewardAndRepeatsItsChoice) {
    // Over many windows both choices come up, and the same seed makes the same choices.
    auto choices = [this](uint64_t seed) {
        clicks.clear();
        ScreenAutoPlayer& player = addPlayer(seed);
        for (int i = 0; i < 8; ++i) {
            open(allBut({"btnGet", "btnPlay"}));
            runSeconds(2.0);
        }
        scene().destroy(player.gameObject());
        runFrames(1);
        return clicks;
    };
    const std::vector<std::string> first = choices(21);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_NE(std::count(first.begin(), first.end(), "btnPlay"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "btnGet"), 0);
    EXPECT_EQ(choices(21), first);
}

TEST_F(ScreenAutoPlayerTest, AnInterstitialOnTheTopLayerIsClosedByItsCloseButton) {
    // What the desktop SDK shows for an interstitial: a full-screen view on "TopTop" with a close
    // button, which is no window of the game.
    auto view = std::make_shared<uikit::UiComponent>();
    view->makeFullScreen();
    auto close = std::make_shared<uikit::UiGraph>();
    close->setName("btnClose");
    close->setPosition(600, 80);
    close->setSize(100, 100);
    int closes = 0;
    close->onClick([&] {
        ++closes;
        view->setVisible(false);
    });
    view->addChild(close);
    LayerManager::getInst().getLayer(LayerManager::TopTop)->addChild(view);
    addPlayer(4);
    runSeconds(3.0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(outcome->taps, (std::vector<std::string>{"interstitial/btnClose"}));
}

TEST_F(ScreenAutoPlayerTest, AWindowWithoutButtonsIsLeftAloneAndTheOneUnderAModalShadeIsNotTapped) {
    // Two windows: the newer covers the older with its shade and has nothing to tap.
    open(allBut({"btnGet"}));
    auto* cover = open(allBut({}));
    addPlayer(3, 0.0f);
    runSeconds(3.0);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(outcome->taps.size(), 0u);
    cover->Close();
    runSeconds(3.0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnGet"}));
}

} // namespace
} // namespace Tankorb
