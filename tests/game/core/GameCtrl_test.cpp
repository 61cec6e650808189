// The application controller: start-up flags and order, language, the back key, the network
// clock against loopback time servers, scene switching and the cached loads.
#include "game/core/GameCtrl.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpDate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/util/Clock.h"
#include "game/audio/GameAudio.h"
#include "game/battle_ui/BattleUI.h"
#include "game/config/DataConfig.h"
#include "game/core/TankorbUI.h"
#include "game/events/EventListener.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/i18n/Languages.h"
#include "game/menus/MainUI.h"
#include "game/sdk/DesktopSdk.h"
#include "game/sdk/PlatformUtils.h"
#include "game/startup/GameBehaviours.h"
#include "game/store/GameData.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "game/ui/UIFrameDriver.h"
#include "game/util/WebManager.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingJavaBridge.h"
#include "support/TutorialState.h"
#include "uikit/UiComponent.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextField.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Tankorb {
namespace {

using namespace std::chrono_literals;

// Starts the game by loading the scene that creates GameCtrl, then checks it through the log, its
// static state and the screens it shows. A typical test prepares channel, files or time servers,
// calls startGame(), replaces hooks where it needs them, runs frames and reads the result. Derived
// fixtures replace the shipped assets with a temporary folder, add loopback time servers or run
// one loader per parameter. Much of GameCtrl is static, such as the instance, the time addresses
// and the start-up error, so tests reach it without holding the controller.
class GameCtrlTest : public testsupport::EngineFixture {
protected:
    // Set in the constructor and not in SetUp: GameCtrlOwnAssetsTest's constructor runs after this
    // one and can switch it back before SetUp runs.
    GameCtrlTest() { useSourceAssets = true; }

    void SetUp() override {
        EngineFixture::SetUp();
        // The scene text names its behaviours by type, so the types are registered before a scene
        // loads.
        RegisterGameBehaviours();
        // No time server answers unless a test says otherwise: a closed loopback port.
        GameCtrl::dateUrls = {"http://127.0.0.1:9/"};
        // A player past the tutorial: its overlays take the back key and cover the layers.
        testsupport::PassTutorial();
    }

    // Loads the first scene, which creates the controller and runs start-up.
    GameCtrl& startGame(const std::string& channel = "") {
        // The channel has to be set before the scene loads, because start-up reads it there and
        // derives its flags and default language from it.
        Qs::DesktopSdk::SetChannel(channel);
        auto loaded = engine().scenes().loadScene("Tankorb_Main");
        // gtest's fatal assertions work just in functions returning void, so this helper uses the
        // non-fatal ones.
        EXPECT_TRUE(loaded.ok) << loaded.error;
        EXPECT_EQ(GameCtrl::startupError(), "");
        EXPECT_NE(GameCtrl::inst(), nullptr);
        return *GameCtrl::inst();
    }

    // Gives the first line that contains the text, or the number of lines when there is none.
    // Callers must rule out that last value before they compare positions.
    size_t indexOfLog(std::string_view text) const {
        const auto& lines = logLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return i;
        return lines.size();
    }
};

// What start-up must derive from one channel name. newPlayerDiamond is compared as text, so a
// value such as "2,000" includes its separator.
struct ChannelCase {
    const char* channel;
    bool test, ads, overseas;
    const char* newPlayerDiamond;
    const char* language;
};

// The quotes make the empty channel visible in failure messages.
void PrintTo(const ChannelCase& c, std::ostream* os) {
    *os << '"' << c.channel << '"';
}

class GameCtrlChannelTest : public GameCtrlTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(GameCtrlChannelTest, FlagsAndDefaultLanguageFollowTheChannel) {
    const ChannelCase& c = GetParam();
    startGame(c.channel);
    EXPECT_EQ(GameCtrl::isTestEnabled, c.test);
    EXPECT_EQ(GameCtrl::isAdEnabled, c.ads);
    EXPECT_EQ(GameCtrl::isOverSeaVersion, c.overseas);
    EXPECT_EQ(DataConfig::NEW_PLAYER_DIAMOND, c.newPlayerDiamond);
    EXPECT_EQ(Languages::currLang(), c.language);
}

// In these rows ads are on exactly where the test flag is off, and the language is "en" exactly
// for the overseas edition. The empty channel gives the same results as "testad".
INSTANTIATE_TEST_SUITE_P(Channels, GameCtrlChannelTest,
                         ::testing::Values(ChannelCase{"testad", true, false, true, "0", "en"},
                                           ChannelCase{"google", false, true, true, "0", "en"},
                                           ChannelCase{"bh", false, true, false, "2,000", "cn"},
                                           ChannelCase{"huawei", false, true, false, "0", "cn"},
                                           ChannelCase{"", true, false, true, "0", "en"}),
                         [](const ::testing::TestParamInfo<ChannelCase>& info) {
                             std::string name = info.param.channel;
                             // gtest does not accept an empty test name, so the empty channel
                             // needs a word of its own.
                             return name.empty() ? std::string("empty") : name;
                         });

TEST_F(GameCtrlTest, StartUpLogsItsStepsInOrderAndShowsTheMainScreen) {
    startGame("google");
    std::vector<size_t> order = {
        indexOfLog("GetChannel = google"),       indexOfLog("isTestEnabled = False"),
        indexOfLog("isAdEnabled = True"),        indexOfLog("isOverSeaVersion = True"),
        indexOfLog("=== chapter config cout 6"), indexOfLog("PlayerData init..."),
        indexOfLog("PlayerData init level 1"),   indexOfLog("MainUI shown")};
    // Presence comes before order. A missing line yields logLines().size(), and a last step
    // missing from the log would still count as sorted.
    for (size_t i = 0; i < order.size(); ++i)
        ASSERT_LT(order[i], logLines().size()) << "step " << i;
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_NE(MainUI::inst(), nullptr);
    EXPECT_EQ(DataConfig::GetFixedChapterId(7, 1), -1); // only the first six plans are kept
}

TEST_F(GameCtrlTest, SavedLanguageWinsOverTheEditionDefault) {
    // Written before start-up, which chooses the language. This channel on its own gives "en", so
    // "cn" can just come from the saved value.
    GameData::SetString(GameData::OPT_LANGUAGE, "cn");
    startGame("google");
    EXPECT_EQ(Languages::currLang(), "cn");
}

TEST_F(GameCtrlTest, FirstSaveComesOneSecondAfterStartUpAndMarksThePlayerKnown) {
    startGame();
    EXPECT_FALSE(engine().prefs().hasKey("isNewPlayer"));
    // A little more than the one second, so the result does not depend on how the frames divide
    // it.
    runSeconds(1.1);
    // The fallback is 1, so a key that was not written fails the check.
    EXPECT_EQ(engine().prefs().getInt("isNewPlayer", 1), 0);
    EXPECT_EQ(engine().prefs().pendingChanges(), 0u); // the save flushed
}

TEST_F(GameCtrlTest, SecondControllerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    GameCtrl& first = startGame();
    auto loaded = engine().scenes().loadScene("Tankorb_Main"); // the scene brings a new controller
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // The frame lets the removal of the second controller take effect before the controllers are
    // counted.
    runFrames(1);
    EXPECT_EQ(GameCtrl::inst(), &first);
    EXPECT_EQ(scene().findBehaviours<GameCtrl>().size(), 1u);
}

// A game whose asset root is a temporary folder holding only what a test writes there.
class GameCtrlOwnAssetsTest : public GameCtrlTest {
protected:
    GameCtrlOwnAssetsTest() { useSourceAssets = false; }
    // The smallest scene that starts the game: one object with the controller on it. The file name
    // must match the scene that the tests load.
    void writeFirstScene() {
        writeFile("scenes/Tankorb_Main.json",
                  R"({"objects": [{"name": "GameCtrl", "behaviours": [{"type": "GameCtrl"}]}]})");
    }
    void copySourceAsset(const std::string& relative) {
        // Binary mode keeps the bytes as they are, line ends included.
        std::ifstream in(std::filesystem::path(TANKORB_SOURCE_ASSETS) / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        writeFile(relative, text.str());
    }
};

TEST_F(GameCtrlOwnAssetsTest, MissingConfigurationStopsStartUpNamingTheFile) {
    writeFirstScene();
    // The strings are in place, so the missing configuration is what start-up stops at.
    copySourceAsset("TankorbStrings.xml");
    auto loaded = engine().scenes().loadScene("Tankorb_Main");
    // The scene load itself succeeds although start-up fails. The failure shows in startupError()
    // and in the quit request, which is why startGame(), with its check for an empty error, is not
    // used here.
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_NE(GameCtrl::startupError().find("kwib"), std::string::npos) << GameCtrl::startupError();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(GameCtrlOwnAssetsTest, MalformedStringsStopStartUpNamingFileAndPosition) {
    writeFirstScene();
    copySourceAsset("tankorb/kwib.json");
    // The Chinese element is left open, so the closing tag on the third line does not match the
    // element it should end.
    writeFile("TankorbStrings.xml", "<strings>\n  <Chinese><cn>x</cn>\n</strings>");
    auto loaded = engine().scenes().loadScene("Tankorb_Main");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_NE(GameCtrl::startupError().find("TankorbStrings"), std::string::npos) << GameCtrl::startupError();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(GameCtrlOwnAssetsTest, TankAndChapterTemplatesAreLoadedByIdAndNamedByIt) {
    writeFirstScene();
    copySourceAsset("TankorbStrings.xml");
    copySourceAsset("tankorb/kwib.json");
    // The names inside the files differ from the ids, so the checks below can tell which of the
    // two a template received.
    writeFile("tankorb/tanks/03.json", R"({"name": "whatever"})");
    writeFile("tankorb/chapters/12.json", R"({"name": "whatever"})");
    GameCtrl& ctrl = startGame();
    TemplatePtr tank, chapter, asyncChapter;
    ctrl.GetTankPrefab(3, [&](TemplatePtr t) { tank = t; });
    // The last argument picks the timing: false answers inside the call, true on a later frame.
    // The callbacks write to locals, so the later one has to arrive before the test ends.
    ctrl.GetChapterPrefab(
        12, [&](TemplatePtr t) { chapter = t; }, false);
    ctrl.GetChapterPrefab(
        12, [&](TemplatePtr t) { asyncChapter = t; }, true);
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(tank->name(), "03");
    EXPECT_EQ(chapter->name(), "12");
    EXPECT_EQ(asyncChapter, nullptr); // answers on a later frame
    runFrames(2);
    ASSERT_NE(asyncChapter, nullptr);
    EXPECT_EQ(asyncChapter->name(), "12");
}

// --- the back key ---

TEST_F(GameCtrlTest, BackKeyOpensTheConfirmationOncePerSecond) {
    startGame();
    int shown = 0;
    GameCtrl::showExitConfirm = [&] { ++shown; };
    runSeconds(1.0); // the first second after creation is guarded
    // Accepted, since the first second is over, and it starts a new guarded second. The press one
    // frame later falls into that second and the one after another 1.0 s does not, so the count
    // goes 1, 1, 2.
    engine().input().injectBackKey();
    runFrames(1);
    engine().input().injectBackKey(); // within a second of the accepted press: ignored
    runFrames(1);
    EXPECT_EQ(shown, 1);
    runSeconds(1.0);
    engine().input().injectBackKey();
    runFrames(1);
    EXPECT_EQ(shown, 2);
}

TEST_F(GameCtrlTest, BackKeyDuringATutorialOverlayIsConsumed) {
    startGame();
    int shown = 0;
    int guideChildren = 1;
    GameCtrl::showExitConfirm = [&] { ++shown; };
    // Reports one child on the Guide layer without building an overlay. guideChildren is captured
    // by reference, so setting it to 0 later takes the overlay away.
    GameCtrl::layerChildCount = [&](std::string_view layer) { return layer == "Guide" ? guideChildren : 0; };
    runSeconds(1.0);
    engine().input().injectBackKey();
    runFrames(1);
    EXPECT_EQ(shown, 0);
    guideChildren = 0;
    engine().input().injectBackKey(); // the consumed press still restarted the guard
    runFrames(1);
    EXPECT_EQ(shown, 0);
    runSeconds(1.0);
    engine().input().injectBackKey();
    runFrames(1);
    EXPECT_EQ(shown, 1);
}

TEST_F(GameCtrlTest, BackKeyWithThePlatformExitDialogOpensItAndTheExitAdUnlessAdsAreRemoved) {
    Qs::DesktopSdk::Config config;
    // With supportExit the press goes to the platform's dialog, so the game's own confirmation
    // hook must stay at zero in both halves of the test. adsReadyAll lets the exit ad open, which
    // is visible in the log.
    config.supportExit = true;
    config.adsReadyAll = true;
    Qs::DesktopSdk::Configure(config);
    startGame("google");
    int confirms = 0;
    GameCtrl::showExitConfirm = [&] { ++confirms; };
    runSeconds(1.0);
    clearLog();
    engine().input().injectBackKey();
    runFrames(1);
    EXPECT_TRUE(logged("ADUtils: OpenAd->adName is exit_game"));
    EXPECT_EQ(confirms, 0);

    // The second half differs from the first in this switch alone: the platform dialog is still
    // supported and ads are still ready.
    GameCtrl::set_isRemoveAD(true);
    runSeconds(1.0);
    // Without this the ad line of the first press would still be in the log and fail the check
    // below.
    clearLog();
    engine().input().injectBackKey();
    runFrames(1);
    EXPECT_FALSE(logged("exit_game"));
    EXPECT_EQ(confirms, 0);
}

TEST_F(GameCtrlTest, StartUpSetsTheUiUpAndRunsItOnTheControllersObject) {
    GameCtrl& ctrl = startGame();
    EXPECT_EQ(BaseWindow::eventNameOnOpen, "WINDOW_OPENED");
    EXPECT_EQ(uikit::UiTextField::defaultFont(), "DIN-Medium");
    uikit::UiRoot& root = uikit::UiRoot::inst();
    EXPECT_EQ(root.designSize(), glm::vec2(750, 1334));
    EXPECT_EQ(root.scaleMode(), uikit::UiScaleMode::MatchWidthOrHeight);
    for (const char* layer : LayerManager::arr)
        EXPECT_NE(LayerManager::getInst().getLayer(layer), nullptr) << layer;
    EXPECT_NE(ctrl.gameObject().getBehaviour<UIFrameDriver>(), nullptr);
    EXPECT_NE(ctrl.gameObject().getBehaviour<WebManager>(), nullptr);
    EXPECT_EQ(WebManager::getInst(), ctrl.gameObject().getBehaviour<WebManager>());

    // The layer questions count the real layers' children.
    EXPECT_FALSE(GameCtrl::isShowingLayerUpperWindow());
    // A child on Guide alone answers the upper-window question with true while Top stays false, so
    // that question covers more than the top layer. Disposing the child takes it off its layer,
    // and the count falls back to zero.
    auto overlay = std::make_shared<uikit::UiComponent>();
    LayerManager::getInst().getLayer(LayerManager::Guide)->addChild(overlay);
    EXPECT_TRUE(GameCtrl::isShowingLayerGuide());
    EXPECT_FALSE(GameCtrl::isShowingLayerTop());
    EXPECT_TRUE(GameCtrl::isShowingLayerUpperWindow());
    overlay->dispose();
    EXPECT_FALSE(GameCtrl::isShowingLayerGuide());

    runFrames(1);
    // Compares addresses: the renderer must hold the root's own draw list, not a copy of it.
    EXPECT_EQ(engine().renderer().uiDrawList(), &root.drawList());
}

TEST_F(GameCtrlTest, TheMainScreenBringsTheNormalGravityBack) {
    startGame();
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    // There may be no physics world yet on the main screen, so the test installs one to have a
    // gravity to change.
    if (world == nullptr)
        world = &engine::PhysicsWorld::install(engine());
    world->setGravity({0.0f, -20.0f, 0.0f}); // as a battle may leave it
    TankorbUI::ShowMainUI();
    EXPECT_EQ(world->gravity(), glm::vec3(0.0f, -9.8f, 0.0f));
}

TEST_F(GameCtrlTest, FocusChangesAreDispatched) {
    startGame();
    std::vector<std::string> seen;
    // Both listeners append to one list, so the comparison at the end checks the order and the
    // number of events together.
    auto listener = [&](const char* name) {
        return EventListener::Bind(&seen, name, [&seen, name](const std::any&) { seen.push_back(name); });
    };
    EventManager::GetInstance().AddEventListener(GameEvents::GET_FOCUS, listener("GET_FOCUS"));
    EventManager::GetInstance().AddEventListener(GameEvents::LOSS_FOCUS, listener("LOSS_FOCUS"));
    // Given a frame of its own before the next change, so both changes are dispatched and their
    // order can be seen.
    engine().input().injectFocus(false);
    runFrames(1);
    engine().input().injectFocus(true);
    runFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"LOSS_FOCUS", "GET_FOCUS"}));
}

// --- the network clock ---

class GameCtrlTimeTest : public GameCtrlTest {
protected:
    // Registers the reply, starts the server and returns the address to put into dateUrls. The
    // caller owns the server and has to keep it alive while requests may still reach it. `delay`
    // holds the reply back, which makes a slow server.
    std::string serve(tests::LoopbackHttpServer& server, std::string date,
                      std::chrono::milliseconds delay = 0ms) {
        server.on("GET", "/getTime", [date, delay](const tests::LoopbackRequest&) {
            tests::LoopbackReply reply;
            reply.headers = {{"Date", date}};
            // The time comes from the Date header; this body must have no effect.
            reply.body = "ignored";
            reply.delay = delay;
            return reply;
        });
        EXPECT_TRUE(server.start()) << server.error();
        return server.url("/getTime");
    }
    int detectedEvents = 0;
    // Called before startGame(), so a detection event is counted however early it comes.
    void listenForDetection() {
        EventManager::GetInstance().AddEventListener(
            GameEvents::HAVE_DETECT_DATETIME,
            EventListener::Bind(this, "detected", [this](const std::any&) { ++detectedEvents; }));
    }
};

TEST_F(GameCtrlTimeTest, FirstParsedAnswerSetsTheTimeAndTheSlowOneIsOnlyLogged) {
    tests::LoopbackHttpServer fast, slow;
    std::string fastUrl = serve(fast, "Tue, 22 Dec 2026 10:00:00 GMT");
    std::string slowUrl = serve(slow, "Wed, 23 Dec 2026 10:00:00 GMT", 150ms);
    // The slow server is listed first, so the result shows that the order of answers decides and
    // not the order of the list.
    GameCtrl::dateUrls = {slowUrl, fastUrl};
    listenForDetection();
    startGame();
    engine::Clock::LocalTime now{};
    EXPECT_FALSE(GameCtrl::TryGetTimeNow(now));
    // Replies take real time while frames run on, so the test runs frames until the slow reply is
    // logged. The limit of 600 keeps a missing reply from hanging it.
    for (int i = 0; i < 600 && !logged("but slow"); ++i)
        runFrames(1);
    EXPECT_TRUE(logged("get datetime but slow from url : " + slowUrl));
    EXPECT_TRUE(logged("from url : " + fastUrl));
    // Both answers have arrived by now, yet there is one event: the later answer does not detect
    // the time again.
    EXPECT_EQ(detectedEvents, 1);
    ASSERT_TRUE(GameCtrl::TryGetTimeNow(now));
    // The two servers' dates are a day apart, so taking the slow one would miss the ten-second
    // window below by far.
    auto server = engine::Clock::toLocal(*engine::parseHttpDate("Tue, 22 Dec 2026 10:00:00 GMT"));
    // The detected time runs on with the engine's clock from the moment of the answer.
    EXPECT_GE(now, server);
    EXPECT_LT(now, server + 10s);
    engine::Clock::LocalTime today{};
    ASSERT_TRUE(GameCtrl::TryGetTimeToday(today));
    // Today is the local time cut down to midnight. The conversion to local time comes first, so
    // the day changes at local midnight and not at midnight GMT.
    EXPECT_EQ(today, std::chrono::floor<date::days>(now));
}

TEST_F(GameCtrlTimeTest, UnreachableServersAreAskedAgainEverySixSeconds) {
    tests::LoopbackHttpServer broken;
    broken.on("GET", "/getTime", [](const tests::LoopbackRequest&) {
        tests::LoopbackReply reply;
        // The reply arrives but its date cannot be parsed, which must count as a failure just as
        // the closed port does.
        reply.headers = {{"Date", "not a date"}};
        return reply;
    });
    ASSERT_TRUE(broken.start());
    GameCtrl::dateUrls = {broken.url("/getTime"), "http://127.0.0.1:9/getTime"};
    startGame();
    // Passes begin at 0 s, 6 s and 12 s of game time: look just before and just after each.
    runSeconds(5.5);
    EXPECT_EQ(broken.requestCount(), 1u);
    EXPECT_TRUE(logged("get datetime failed from url : http://127.0.0.1:9/getTime"));
    // The checks fall at 5.5, 6.5, 11.5 and 12.5 s, around the passes at 6 s and 12 s. The
    // expected counts are therefore 1, 2, 2 and 3.
    runSeconds(1.0);
    EXPECT_EQ(broken.requestCount(), 2u);
    runSeconds(5.0);
    EXPECT_EQ(broken.requestCount(), 2u);
    runSeconds(1.0);
    EXPECT_EQ(broken.requestCount(), 3u);
    engine::Clock::LocalTime now{};
    EXPECT_FALSE(GameCtrl::TryGetTimeNow(now));
}

TEST_F(GameCtrlTimeTest, ServerThatComesBackLaterIsHeardOnTheNextPass) {
    tests::LoopbackHttpServer server;
    // Atomic, because the server's handler reads it while the test changes it.
    std::atomic<bool> up{false};
    server.on("GET", "/getTime", [&](const tests::LoopbackRequest&) {
        tests::LoopbackReply reply;
        if (up)
            reply.headers = {{"Date", "Tue, 22 Dec 2026 10:00:00 GMT"}};
        else
            reply.status = 503;
        return reply;
    });
    ASSERT_TRUE(server.start());
    GameCtrl::dateUrls = {server.url("/getTime")};
    listenForDetection();
    startGame();
    // Covers the passes at 0 s and 6 s, both answered with 503. The 6 s after the server comes
    // back contain the pass at 12 s.
    runSeconds(7.0);
    EXPECT_EQ(detectedEvents, 0);
    up = true;
    runSeconds(6.0);
    EXPECT_EQ(detectedEvents, 1);
    size_t asked = server.requestCount();
    // Long enough for two more passes if the loop were still running.
    runSeconds(12.0);
    EXPECT_EQ(server.requestCount(), asked); // detected: the loop has ended
}

// --- scenes and cached loads ---

TEST_F(GameCtrlOwnAssetsTest, BattleSceneLoadShowsProgressThenTheBattleScreen) {
    writeFirstScene();
    copySourceAsset("TankorbStrings.xml");
    copySourceAsset("tankorb/kwib.json");
    writeFile("scenes/Tankorb_Battle1.json", R"({"objects": [{"name": "Main Camera"}]})");
    startGame();
    // The game receives this view as a unique_ptr and decides when it is destroyed. The view
    // therefore reports through pointers to the test's locals, which can still be read after it is
    // gone.
    struct View : GameCtrl::LoadingView {
        std::vector<float>* progress;
        bool* closed;
        void Set(float p) override { progress->push_back(p); }
        void Close() override { *closed = true; }
    };
    std::vector<float> progress;
    bool closed = false;
    GameCtrl::createLoadingWindow = [&] {
        auto v = std::make_unique<View>();
        v->progress = &progress;
        v->closed = &closed;
        return v;
    };
    bool called = false;
    GameCtrl::GoBattleScene(1, [&] { called = true; });
    // Ends as soon as the callback has come. The limit of ten frames turns a load that does not
    // finish into a failed assertion instead of an endless loop.
    for (int i = 0; i < 10 && !called; ++i)
        runFrames(1);
    ASSERT_TRUE(called);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(progress.empty());
    ASSERT_NE(BattleUI::inst(), nullptr);
    EXPECT_EQ(BattleUI::inst()->sceneId(), 1);
    EXPECT_EQ(MainUI::inst(), nullptr);
    EXPECT_NE(GameCtrl::inst(), nullptr); // the controller survived the load
    EXPECT_NE(scene().findByName("Main Camera"), nullptr);
}

TEST_F(GameCtrlTest, MissingBattleEffectIsRememberedAndAnsweredAtOnce) {
    GameCtrl& ctrl = startGame();
    int answers = 0;
    // Starts as a real template, so finding null later proves that the callback was called with
    // null.
    TemplatePtr got = std::make_shared<engine::Template>(engine::TemplateNode{}, "x");
    ctrl.GetBattleEffectPrefab("NoSuchEffect", [&](TemplatePtr t) {
        ++answers;
        got = t;
    });
    EXPECT_EQ(answers, 0); // an asynchronous load answers on a later frame
    runFrames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(got, nullptr);
    // The miss has an entry of its own, with a null template. Presence of the key, not the value,
    // tells a remembered miss from a name that was not asked for.
    ASSERT_TRUE(GameCtrl::battleEffectPrefabs.count("NoSuchEffect"));
    ctrl.GetBattleEffectPrefab("NoSuchEffect", [&](TemplatePtr t) {
        ++answers;
        got = t;
    });
    // No frame has run since the second request, so the answer must have come inside the call.
    EXPECT_EQ(answers, 2); // at once, from the cache
    EXPECT_EQ(got, nullptr);
}

// --- the template and clip loaders, pinned case by case ---

// A valid mono 16-bit PCM WAV file of `samples` silent samples.
std::string silentWav(uint32_t samples) {
    // Writes the lowest `bytes` bytes of v, the least significant first, as WAV fields require.
    // For example 8000 is 0x1F40 and becomes 40 1F 00 00 in four bytes.
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string w = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, and a sample adds two. For 800 samples that is 1636, in a
    // file of 1644 bytes.
    le(w, 36 + samples * 2, 4);
    w += "WAVEfmt ";
    // The length of the format fields that follow: PCM, one channel, 8000 samples a second, 16000
    // bytes a second (8000 * 2), 2 bytes per sample frame and 16 bits per sample. They depend on
    // each other, so changing the rate or width means changing the derived ones.
    le(w, 16, 4);
    le(w, 1, 2);
    le(w, 1, 2);
    le(w, 8000, 4);
    le(w, 16000, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, samples * 2, 4);
    w.append(samples * 2, '\0');
    return w;
}

// One loader of the controller: how it is asked, the file it reads, the name the answer has,
// whether it answers on a later frame and whether it keeps what it loaded (misses too).
struct LoaderCase {
    const char* loader;
    // Templates and clips both travel as shared_ptr<const void>, so one test body can serve all
    // loaders and still compare identity. The name goes beside the pointer, because it cannot be
    // read from a void pointer.
    std::function<void(GameCtrl&, std::function<void(std::shared_ptr<const void>, std::string)>)> ask;
    const char* file; // under the asset root
    const char* name; // the answer's name ("" for a clip)
    bool later;       // answers on a later frame
    bool cached;      // a second request answers what the first loaded, at once
};

void PrintTo(const LoaderCase& c, std::ostream* os) {
    *os << c.loader;
}

using Answer = std::function<void(std::shared_ptr<const void>, std::string)>;
// Adapts an Answer to a template callback. A miss gives the name "<null>", so name() is not called
// on a null pointer.
auto templateAnswer(Answer answer) {
    return [answer = std::move(answer)](TemplatePtr t) { answer(t, t ? t->name() : "<null>"); };
}

const std::vector<LoaderCase>& loaderCases() {
    // The files show the naming rules: tank ids are padded to two digits while shell ids are not,
    // so tank 3 reads 03.json and shell 1 reads 1.json. Battle effects keep the name written in
    // their file; the other templates take the name of their key.
    static const std::vector<LoaderCase> cases{
        {"GetEffectPrefab", [](GameCtrl& c, Answer a) { c.GetEffectPrefab("Glow", templateAnswer(a)); },
         "tankorb/effects/Glow.json", "Glow", true, true},
        {"GetBattleEffectPrefab",
         [](GameCtrl& c, Answer a) { c.GetBattleEffectPrefab("Blast", templateAnswer(a)); },
         "tankorb/effects_battle/Blast.json", "as in the file", true, true},
        {"GetAmmoPrefab 1", [](GameCtrl& c, Answer a) { c.GetAmmoPrefab(1, templateAnswer(a)); },
         "tankorb/ammos/1.json", "1", true, true},
        {"GetAmmoPrefab 5", [](GameCtrl& c, Answer a) { c.GetAmmoPrefab(5, templateAnswer(a)); },
         "tankorb/ammos/5.json", "5", true, true},
        {"GetAmmoPrefab 10", [](GameCtrl& c, Answer a) { c.GetAmmoPrefab(10, templateAnswer(a)); },
         "tankorb/ammos/10.json", "10", true, true},
        {"GetTankPrefab 3", [](GameCtrl& c, Answer a) { c.GetTankPrefab(3, templateAnswer(a)); },
         "tankorb/tanks/03.json", "03", false, false},
        {"GetTankPrefab 12", [](GameCtrl& c, Answer a) { c.GetTankPrefab(12, templateAnswer(a)); },
         "tankorb/tanks/12.json", "12", false, false},
        {"GetTankPrefabAsync 7", [](GameCtrl& c, Answer a) { c.GetTankPrefabAsync(7, templateAnswer(a)); },
         "tankorb/tanks/07.json", "07", true, false},
        {"GetChapterPrefab now",
         [](GameCtrl& c, Answer a) { c.GetChapterPrefab(1007, templateAnswer(a), false); },
         "tankorb/chapters/1007.json", "1007", false, false},
        {"GetChapterPrefab later",
         [](GameCtrl& c, Answer a) { c.GetChapterPrefab(12, templateAnswer(a), true); },
         "tankorb/chapters/12.json", "12", true, false},
        {"GetAudioClip",
         [](GameCtrl& c, Answer a) {
             c.GetAudioClip("Sound_x", [a](ClipPtr clip) { a(clip, clip ? "" : "<null>"); });
         },
         "tankorb/sounds/Sound_x.wav", "", true, true},
    };
    return cases;
}

class GameCtrlLoaderTest : public GameCtrlOwnAssetsTest, public ::testing::WithParamInterface<LoaderCase> {
protected:
    void SetUp() override {
        GameCtrlOwnAssetsTest::SetUp();
        writeFirstScene();
        copySourceAsset("TankorbStrings.xml");
        copySourceAsset("tankorb/kwib.json");
    }
    // Picks the content by extension, since a clip needs audio that can be decoded. 800 samples at
    // 8000 a second last a tenth of a second.
    void writeAsset(const LoaderCase& c) {
        if (std::string_view(c.file).ends_with(".wav"))
            writeFile(c.file, silentWav(800));
        else
            writeFile(c.file, R"({"name": "as in the file"})");
    }
    // Asks once; returns whether it answered at once, and what (after the frames a load takes).
    struct Got {
        int answers = 0;
        bool atOnce = false;
        std::shared_ptr<const void> asset;
        std::string name;
    };
    Got ask(GameCtrl& ctrl, const LoaderCase& c) {
        // Shared with the callback, which may still be pending when ask() returns; plain locals
        // would be gone by then.
        auto got = std::make_shared<Got>();
        c.ask(ctrl, [got](std::shared_ptr<const void> asset, std::string name) {
            ++got->answers;
            got->asset = std::move(asset);
            got->name = std::move(name);
        });
        // Read before any frame runs, so it is true just when the answer came inside the call.
        got->atOnce = got->answers == 1;
        runFrames(2);
        return *got;
    }
};

TEST_P(GameCtrlLoaderTest, LoadsItsFileNamesTheAnswerAndKeepsItOnlyWhereItCaches) {
    const LoaderCase& c = GetParam();
    writeAsset(c);
    GameCtrl& ctrl = startGame();
    Got first = ask(ctrl, c);
    ASSERT_EQ(first.answers, 1);
    EXPECT_EQ(first.atOnce, !c.later);
    ASSERT_NE(first.asset, nullptr) << c.file;
    // Clips carry no name in this table, so the name check is left out for them.
    if (*c.name != '\0') {
        EXPECT_EQ(first.name, c.name);
    }

    // The file goes: a cache answers what it loaded, at once; the others load again and miss.
    std::filesystem::remove(tempDir() / c.file);
    Got second = ask(ctrl, c);
    ASSERT_EQ(second.answers, 1);
    if (c.cached) {
        EXPECT_TRUE(second.atOnce);
        // The same address, and not merely equal content, shows that the object was kept instead
        // of loaded again.
        EXPECT_EQ(second.asset, first.asset);
    } else {
        EXPECT_EQ(second.asset, nullptr);
    }
}

TEST_P(GameCtrlLoaderTest, AMissIsRememberedOnlyWhereItCaches) {
    const LoaderCase& c = GetParam();
    GameCtrl& ctrl = startGame();
    // The fixture has not written the asset of the case, so this first request misses. For a
    // caching loader, that miss then hides the file written afterwards.
    Got miss = ask(ctrl, c);
    ASSERT_EQ(miss.answers, 1);
    EXPECT_EQ(miss.asset, nullptr);
    writeAsset(c); // the file comes later
    Got again = ask(ctrl, c);
    ASSERT_EQ(again.answers, 1);
    if (c.cached) {
        EXPECT_TRUE(again.atOnce) << "the remembered miss answers at once";
        EXPECT_EQ(again.asset, nullptr);
    } else {
        EXPECT_NE(again.asset, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, GameCtrlLoaderTest, ::testing::ValuesIn(loaderCases()),
                         [](const ::testing::TestParamInfo<LoaderCase>& info) {
                             std::string name = info.param.loader;
                             // gtest allows letters, digits and underscores in names, so
                             // "GetTankPrefab 3" becomes "GetTankPrefab_3". The cast matters
                             // because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(GameCtrlOwnAssetsTest, EffectLoadsAreLogged) {
    writeFirstScene();
    copySourceAsset("TankorbStrings.xml");
    copySourceAsset("tankorb/kwib.json");
    writeFile("tankorb/effects/Glow.json", R"({"name": "x"})");
    GameCtrl& ctrl = startGame();
    // Both loaders are asked for the same name and the log must hold it once, so one of the two
    // folders logs its loads and the other stays silent. The empty callbacks do not prevent the
    // loads.
    ctrl.GetEffectPrefab("Glow", nullptr);
    ctrl.GetBattleEffectPrefab("Glow", nullptr);
    runFrames(2);
    EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                            [](const std::string& l) {
                                return l.find("load resource name: Glow") != std::string::npos;
                            }),
              1);
}

// --- the music of each screen and the key switch ---

TEST_F(GameCtrlTest, EachScreenPlaysItsMusicAloneAfterStoppingTheOther) {
    // A screen and the one music track that must be playing after it is shown. The rows run in
    // order in one game, so each row also checks that the track before it has stopped.
    struct Case {
        const char* screen;
        std::function<void()> show;
        const char* music;
    };
    const std::vector<Case> cases{
        {"main", [] { TankorbUI::ShowMainUI(); }, "bgm"},
        {"battle 1", [] { TankorbUI::ShowBattleUI(1); }, "Sound_environment_1"},
        {"battle 2", [] { TankorbUI::ShowBattleUI(2); }, "Sound_environment_2"},
        {"battle 3", [] { TankorbUI::ShowBattleUI(3); }, "Sound_environment_3"},
        {"battle 4", [] { TankorbUI::ShowBattleUI(4); }, "Sound_environment_4"},
        {"battle 5", [] { TankorbUI::ShowBattleUI(5); }, "Sound_environment_5"},
        {"battle 6", [] { TankorbUI::ShowBattleUI(6); }, "Sound_environment_6"},
        {"main again", [] { TankorbUI::ShowMainUI(); }, "bgm"},
    };
    startGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.show();
        runFrames(2); // the clip loads on a later frame
        std::vector<std::string> playing;
        for (const AudioInfo& info : GameAudio::inst().audioList())
            if (info.type == AudioType::Music)
                playing.push_back(info.url);
        // Comparing with a one-element list checks two things at once: the new track plays, and no
        // other music is left beside it.
        EXPECT_EQ(playing, std::vector<std::string>{c.music});
    }
}

TEST_F(GameCtrlTest, KeyInputIsEnabledThreeSecondsAfterStartUp) {
    // Installed before start-up, so calls made while the game starts are recorded as well.
    testsupport::RecordingJavaBridge& vm = testsupport::RecordingJavaBridge::Install();
    startGame();
    auto enables = [&vm] {
        return std::count_if(vm.calls.begin(), vm.calls.end(),
                             [](const auto& call) { return call.method == "setKeyEnable"; });
    };
    // The checks at 2.9 s and 3.1 s enclose the three seconds. The one at 8.1 s would see a second
    // call if the timer repeated.
    runSeconds(2.9);
    EXPECT_EQ(enables(), 0);
    runSeconds(0.2);
    EXPECT_EQ(enables(), 1);
    runSeconds(5.0);
    EXPECT_EQ(enables(), 1) << "once";
}

} // namespace
} // namespace Tankorb
