// The settings window: what it shows from the store, its page for the edition, and the player's
// taps through the UI root (switches, language, close, privacy policy), the ad strip closed with
// the window, the choices surviving a restart of the game on the same save file, and the window
// as the OpenGL pass draws it.
#include "game/service/SettingWin.h"

#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "game/audio/GameAudio.h"
#include "game/startup/GameBehaviours.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/i18n/GameStrings.h"
#include "game/i18n/Languages.h"
#include "game/menus/MainUI.h"
#include "game/service/SignWin.h"
#include "game/sdk/DesktopSdk.h"
#include "game/service/ComboBox.h"
#include "game/startup/GameStartup.h"
#include "game/store/GameData.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/RecordingJavaBridge.h"
#include "support/SaveFileRestart.h"
#include "support/ServiceUiFixture.h"
#include "support/WindowFixture.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextMeasure.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::RecordingJavaBridge;
using Call = RecordingJavaBridge::Call;
using Returns = RecordingJavaBridge::Returns;

// Drives the settings window the way a player does, through taps on the UI root, and compares
// three places: the window's own controls, the options in GameData and the effect on the game,
// such as muting or the current language. The helpers below open the window, prepare the options
// and pick a language.
class SettingWinTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        GameStartup::Install(); // a language change builds the main screen again
    }
    // Opens the window and lets its opening animation finish.
    SettingWin* open() {
        // The tests do not delete the window; closing it ends its life. After that the pointer
        // serves only as a key for BaseWindow::IsAlive and must not be dereferenced.
        auto* win = new SettingWin();
        runUi(0.5f);
        return win;
    }
    // An option is kept under the same key in two forms, one read with GetBool and one with
    // GetData. Both are written here so that they agree before a window opens; the tap test below
    // checks that the window updates both as well.
    static void storeOptions(bool sound, bool shake) {
        GameData::SetBool(GameData::OPT_SOUND, sound);
        GameData::SetData<bool>(GameData::OPT_SOUND, sound);
        GameData::SetBool(GameData::OPT_SHAKE, shake);
        GameData::SetData<bool>(GameData::OPT_SHAKE, shake);
    }
    // Taps the language choice open, then the item titled `title`.
    void chooseLanguage(SettingWin& win, const std::string& title) {
        tapOn(*win.GetChild("lang/head"));
        ASSERT_TRUE(win.lang->isPopupShown());
        auto* list = win.GetChild("lang/popup/list")->as<uikit::UiList>();
        ASSERT_NE(list, nullptr);
        for (const auto& item : list->children())
            if (item->text() == title) {
                // The loop is left right after the tap. A tap on an item folds the list and may
                // close the whole window and rebuild the screen, so going on through its children
                // would not be sound.
                tapOn(*item);
                return;
            }
        FAIL() << "no language item " << title;
    }
    [[nodiscard]] static std::string textOf(SettingWin& win, std::string_view path) {
        uikit::UiObject* o = win.GetChild(path);
        // A missing child gives a readable marker with its path, so a comparison fails with a
        // clear message instead of a null access.
        return o ? o->text() : "<missing " + std::string(path) + ">";
    }
};

struct ShownCase {
    bool sound, shake;
    const char* language;
};

// The options and the language are set before each window is created, since it is the newly opened
// window that has to show them. The list of languages keeps its order, English first, whichever
// language is current.
TEST_F(SettingWinTest, ShowsTheStoredSwitchesAndTheCurrentLanguage) {
    const ShownCase cases[] = {
        {true, true, "cn"}, {false, true, "en"}, {true, false, "cn"}, {false, false, "en"}};
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sound << c.shake << c.language);
        storeOptions(c.sound, c.shake);
        useLanguage(c.language);
        auto* win = new SettingWin();
        ASSERT_NE(win->chkSound, nullptr);
        ASSERT_NE(win->chkShake, nullptr);
        ASSERT_NE(win->lang, nullptr);
        EXPECT_EQ(win->chkSound->selected(), c.sound);
        EXPECT_EQ(win->chkShake->selected(), c.shake);
        EXPECT_EQ(win->lang->items(),
                  (std::vector<std::string>{GameStrings::English(), GameStrings::Chinese()}));
        EXPECT_EQ(win->lang->value(), c.language);
        const std::string shownName =
            std::string(c.language) == "en" ? GameStrings::English() : GameStrings::Chinese();
        EXPECT_EQ(textOf(*win, "lang/title"), shownName);
        EXPECT_FALSE(win->lang->isPopupShown());
        win->CloseImmediate();
        runUi(0.0f);
    }
}

// One edition and the page of the "showState" controller it must lead to. Page 0 holds the privacy
// link, page 3 does not.
struct PageCase {
    const char* language;
    bool overseas, iPhone;
    int page;
};

// The first row meets the conditions for page 0; the other three each change one of them
// (language, edition, device) and land on page 3. So no condition can be dropped from the window
// without a row failing.
TEST_F(SettingWinTest, ThePrivacyLinkShowsOnlyInTheChineseEditionOffIPhones) {
    const PageCase cases[] = {
        {"cn", false, false, 0}, {"en", false, false, 3}, {"cn", true, false, 3}, {"cn", false, true, 3}};
    for (const PageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << c.overseas << c.iPhone);
        useLanguage(c.language);
        GameCtrl::isOverSeaVersion = c.overseas;
        SettingWin::isIPhone = c.iPhone;
        auto* win = new SettingWin();
        ASSERT_NE(win->comp, nullptr);
        uikit::UiController* state = win->comp->getController("showState");
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->selectedIndex(), c.page);
        EXPECT_EQ(win->GetChild("btnProtocol")->shown(), c.page == 0);
        win->CloseImmediate();
        runUi(0.0f);
    }
}

// Where GetBool is asked, its default is the opposite of the expected answer. After the first tap,
// for example, false is expected with a default of true, so an option that was not written at all
// fails the check too.
TEST_F(SettingWinTest, TapsOnTheSwitchesStoreThemAndMuteTheGame) {
    storeOptions(true, true);
    SettingWin* win = open();

    tapOn(*win->chkSound);
    EXPECT_FALSE(win->chkSound->selected());
    EXPECT_FALSE(GameData::GetBool(GameData::OPT_SOUND, true));
    EXPECT_FALSE(GameData::GetData<bool>(GameData::OPT_SOUND));
    EXPECT_TRUE(GameAudio::inst().isMute());
    EXPECT_EQ(win->GetChild("chkSound/knob")->x(), 4.0f); // the knob moved to "off"

    tapOn(*win->chkSound);
    EXPECT_TRUE(GameData::GetBool(GameData::OPT_SOUND, false));
    EXPECT_TRUE(GameData::GetData<bool>(GameData::OPT_SOUND));
    EXPECT_FALSE(GameAudio::inst().isMute());

    tapOn(*win->chkShake);
    EXPECT_FALSE(GameData::GetBool(GameData::OPT_SHAKE, true));
    EXPECT_FALSE(GameData::GetData<bool>(GameData::OPT_SHAKE));
    EXPECT_TRUE(GameData::GetData<bool>(GameData::OPT_SOUND)); // the other switch stays
    EXPECT_FALSE(win->isClosing);
}

// The order matters: the language and both stored forms change with the tap, while the window is
// then only marked as closing and disappears after its animation. The second window is opened to
// show that new windows are built with the new texts.
TEST_F(SettingWinTest, ChoosingTheOtherLanguageClosesTheWindowAndLaterWindowsShowIt) {
    SignWin::set_showed(true); // the rebuilt main screen would open the day's sign-in by itself
    SettingWin* win = open();
    EXPECT_EQ(textOf(*win, "title"), "设置");
    EXPECT_EQ(textOf(*win, "lblSound"), "音效");

    chooseLanguage(*win, GameStrings::English());
    EXPECT_EQ(Languages::currLang(), "en");
    EXPECT_EQ(GameData::GetString(GameData::OPT_LANGUAGE), "en");
    EXPECT_EQ(GameData::GetData<std::optional<std::string>>(GameData::OPT_LANGUAGE), "en");
    EXPECT_TRUE(win->isClosing);
    EXPECT_NE(MainUI::inst(), nullptr); // the main screen is built again in the new language
    runUi(0.3f);
    EXPECT_FALSE(BaseWindow::IsAlive(win));
    EXPECT_EQ(layerCount(LayerManager::Window), 0);

    SettingWin* again = open();
    EXPECT_EQ(textOf(*again, "title"), "Settings");
    EXPECT_EQ(textOf(*again, "lblSound"), "Sound");
    // The button's text can be read although page 3, checked below, hides the button itself.
    EXPECT_EQ(textOf(*again, "btnProtocol"), "Privacy Policy");
    EXPECT_EQ(textOf(*again, "lang/title"), "English");
    EXPECT_EQ(again->comp->getController("showState")->selectedIndex(), 3);
}

TEST_F(SettingWinTest, ChoosingTheCurrentLanguageOnlyFoldsTheList) {
    SettingWin* win = open();
    chooseLanguage(*win, GameStrings::Chinese());
    EXPECT_FALSE(win->lang->isPopupShown());
    EXPECT_FALSE(win->isClosing);
    EXPECT_EQ(Languages::currLang(), "cn");
    // The default "none" comes back only when nothing is stored, which proves that choosing the
    // current language writes no option.
    EXPECT_EQ(GameData::GetString(GameData::OPT_LANGUAGE, "none"), "none");
}

// Leaves the window in two ways with an ad showing and compares the complete list of calls to the
// recording bridge, so an extra or repeated call fails as well as a missing one.
TEST_F(SettingWinTest, EveryWayOutClosesTheNativeAdStrip) {
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    // The window asks for the strip only when an ad is reported ready and ads are enabled, so both
    // are set before it opens.
    vm.boolAnswers["isAdReady"] = true;
    GameCtrl::isAdEnabled = true;
    struct Way {
        const char* name;
        std::function<void(SettingWin&)> leave;
    };
    const Way ways[] = {
        {"close button",
         [this](SettingWin& w) { tapOn(*BaseComponent::GetChild(w.mainView, "win/btnClose")); }},
        {"language", [this](SettingWin& w) { chooseLanguage(w, GameStrings::English()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Reset for each way out, because the language row leaves the game in English, and
        // choosing English again would only fold the list.
        useLanguage("cn");
        vm.calls.clear();
        SettingWin* win = open();
        ASSERT_EQ(vm.calls.size(), 1u) << testsupport::describe(vm.calls.back());
        // The strip under the body, in screen pixels of the 750 x 1334 root (see SettingWinUI.json).
        EXPECT_EQ(vm.calls[0],
                  (Call{"openYsAd", Returns::Void, {std::string("load_msg"), 640, 260, 55, 1030}}));
        // Drops the opening call, so that what is compared after leaving is the closing call
        // alone. That comparison stands before the wait for the closing animation.
        vm.calls.clear();
        way.leave(*win);
        EXPECT_EQ(vm.calls, std::vector<Call>{(Call{"closeAd", Returns::Void, {std::string("load_msg")}})});
        runUi(0.3f);
        EXPECT_FALSE(BaseWindow::IsAlive(win));
    }
}

TEST_F(SettingWinTest, ThePrivacyButtonOpensThePolicyPage) {
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    SettingWin* win = open();
    vm.calls.clear();
    tapOn(*win->GetChild("btnProtocol"));
    EXPECT_EQ(vm.calls, std::vector<Call>{(Call{"openPrivacyPolicy", Returns::Void, {}})});
    EXPECT_FALSE(win->isClosing);
}

// Changes all three options by taps, restarts on the same save file and expects start-up to apply
// them before a settings window exists: the language, the mute and the shake option are checked
// first, the controls of a new window last.
TEST_F(SettingWinTest, TheChoicesSurviveARestart) {
    // Created before the window opens, so that the taps already write to this file.
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    {
        SettingWin* win = open();
        tapOn(*win->chkSound);
        tapOn(*win->chkShake);
        chooseLanguage(*win, GameStrings::English());
        runUi(0.3f);
    }
    std::ifstream in(std::string(TANKORB_SOURCE_ASSETS) + "/tankorb/kwib.json", std::ios::binary);
    std::stringstream kwib;
    kwib << in.rdbuf();
    save.restart(kwib.str());

    // The game starts again on the same save file: start-up reads the options.
    RegisterGameBehaviours();
    Qs::DesktopSdk::SetChannel("bh"); // the Chinese edition: its default language would be "cn"
    GameCtrl::dateUrls = {"http://127.0.0.1:9/"};
    auto loaded = engine::Engine::get().scenes().loadScene("Tankorb_Main");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(GameCtrl::startupError(), "");
    EXPECT_EQ(Languages::currLang(), "en");
    EXPECT_TRUE(GameAudio::inst().isMute());
    EXPECT_FALSE(GameData::GetData<bool>(GameData::OPT_SHAKE));

    root().setScreenSize({750, 1334});
    SettingWin* win = open();
    EXPECT_FALSE(win->chkSound->selected());
    EXPECT_FALSE(win->chkShake->selected());
    EXPECT_EQ(win->lang->value(), "en");
    EXPECT_EQ(textOf(*win, "title"), "Settings");
}

// The window as the player sees it, drawn by the OpenGL pass at half the design size (run under
// `xvfb-run -a`; skipped without a display): the shade, the panel's face and the switches' colours.
class SettingWinRenderTest : public testsupport::WindowFixture {
protected:
    // The size is set in the constructor because the base class reads its configuration in SetUp,
    // which runs later. 375 x 667 is half of the 750 x 1334 design.
    SettingWinRenderTest() {
        useSourceAssets = true;
        windowConfig.width = 375;
        windowConfig.height = 667;
    }
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the set-up
        // would go on to create a renderer with no window.
        if (IsSkipped())
            return;
        std::string error;
        renderer = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer) << error;
        auto fonts = engine::FontTable::load(std::string(TANKORB_SOURCE_ASSETS) + "/fonts.json");
        ASSERT_TRUE(fonts.value) << fonts.error;
        // The same rasterizer serves the text cache for drawing and UiTextMeasure for layout, so
        // lines are broken with the widths they are drawn in. The renderer receives a plain
        // pointer to the cache, which this fixture goes on owning.
        raster = std::make_unique<engine::TextRasterizer>(std::move(*fonts.value));
        cache = std::make_unique<engine::TextCache>(*raster, 64);
        renderer->setTextCache(cache.get());
        uikit::UiTextMeasure::useRasterizer(*raster);
        uikit::UiRoot::inst().setScreenSize({375, 667});
        ASSERT_FALSE(GameStrings::Load());
        GameCtrl::InitLanguage("en");
    }
    void TearDown() override {
        // Takes things down from user to used: the measuring hook, the renderer that points at the
        // cache, the cache built on the rasterizer, the rasterizer, and last the window of the
        // base class. Left to the destructors, the cache would go before the renderer. After a
        // skip the pointers are null and the resets do nothing.
        uikit::UiTextMeasure::set({});
        renderer.reset();
        cache.reset();
        raster.reset();
        WindowFixture::TearDown();
    }
    engine::GlRenderer::Capture draw() {
        uikit::UiRoot& root = uikit::UiRoot::inst();
        // 40 steps of a sixtieth of a second are about 0.67 seconds of UI time.
        for (int i = 0; i < 40; ++i) // past the opening animation
            root.update(1.0f / 60.0f);
        renderer->setUiDrawList(&root.buildDrawList());
        renderer->render(scene());
        return renderer->capture();
    }
    // The colour at a point of the design (750 x 1334, y down).
    static glm::u8vec4 at(const engine::GlRenderer::Capture& c, float x, float y) {
        // Halves the design coordinates and turns the y axis over, since the capture counts its
        // rows from the bottom. The point (20, 60) becomes column 10 and row (1334 - 60) / 2 =
        // 637.
        return c.at(static_cast<int>(x * 0.5f), static_cast<int>((1334.0f - y) * 0.5f));
    }
    static bool near(glm::u8vec4 got, glm::u8vec4 want, int tolerance = 24) {
        // Compares red, green and blue and leaves alpha out. The 8-bit values are widened to int
        // before subtracting, so a negative difference does not wrap. With the default tolerance a
        // wanted 0xE6 (230) accepts 206 to 254.
        return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
               std::abs(got.b - want.b) <= tolerance;
    }

    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::TextRasterizer> raster;
    std::unique_ptr<engine::TextCache> cache;
};

TEST_F(SettingWinRenderTest, DrawsTheShadeThePanelAndTheSwitchesInTheirColours) {
    GameData::SetData<bool>(GameData::OPT_SOUND, true);
    GameData::SetData<bool>(GameData::OPT_SHAKE, false);
    engine::GameObject& camera = scene().createObject("Main Camera");
    // A white background adds up to 765 over the three channels, so a sum under 330 in the shade's
    // corner can only come from the backdrop drawn over it.
    camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
    new SettingWin();
    const engine::GlRenderer::Capture c = draw();
    // English: the page without the privacy link, its panel (560 high) centred in the body at
    // (55, 327); switches at x 450, y 185 and 315 of the body.
    const glm::u8vec4 shade = at(c, 20, 60); // the shade over a white picture
    EXPECT_LT(shade.r + shade.g + shade.b, 3 * 110)
        << int(shade.r) << "," << int(shade.g) << "," << int(shade.b);
    const glm::u8vec4 face = at(c, 55 + 320, 327 + 600); // the panel's foot
    EXPECT_TRUE(near(face, {0xFC, 0xE6, 0xC2, 255}))
        << int(face.r) << "," << int(face.g) << "," << int(face.b);
    const glm::u8vec4 soundOn = at(c, 55 + 450 + 24, 327 + 185 + 30); // left of the knob, on
    // Asks for a clear lead of green over the other two channels instead of an exact colour, so a
    // slightly different green still passes.
    EXPECT_GT(soundOn.g, soundOn.r + 40);
    EXPECT_GT(soundOn.g, soundOn.b + 40);
    const glm::u8vec4 shakeOff = at(c, 55 + 450 + 96, 327 + 315 + 30); // right of the knob, off
    EXPECT_TRUE(near(shakeOff, {0xC9, 0xC2, 0xB7, 255}, 30))
        << int(shakeOff.r) << "," << int(shakeOff.g) << "," << int(shakeOff.b);
}

// The window's texts are drawn, in the language chosen: the panel holds dark type in both
// languages, and the Chinese and English pictures differ where the texts stand.
TEST_F(SettingWinRenderTest, DrawsItsTextsInBothLanguages) {
    engine::GameObject& camera = scene().createObject("Main Camera");
    camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
    std::map<std::string, std::vector<bool>> ink;
    for (const char* lang : {"cn", "en"}) {
        GameCtrl::InitLanguage(lang);
        auto* win = new SettingWin();
        const engine::GlRenderer::Capture c = draw();
        // Saves the pictures for looking at by eye, and only when the variable names a folder. The
        // result of saving is ignored, as the test does not depend on it.
        if (const char* dir = std::getenv("TANKORB_SAVE_SHOTS"))
            (void)renderer->saveScreenshot(std::string(dir) + "/settings_" + lang + ".png");
        std::vector<bool>& marks = ink[lang];
        int dark = 0;
        // Samples every second design unit, one capture pixel each: 280 rows of 320 points, 89,600
        // marks per language. Both languages are scanned in the same order, so equal indices mean
        // the same point on the screen.
        for (float y = 327; y < 887; y += 2)
            for (float x = 55; x < 695; x += 2) {
                const glm::u8vec4 p = at(c, x, y);
                // Dark means a channel sum under 330 of 765, an average below 110.
                const bool isInk = p.r + p.g + p.b < 3 * 110;
                marks.push_back(isInk);
                dark += isInk ? 1 : 0;
            }
        EXPECT_GT(dark, 150) << lang << ": the panel shows its texts";
        // Closed and released before the next language, so that its picture shows only its own
        // window.
        win->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
    int differ = 0;
    for (size_t i = 0; i < ink["cn"].size(); ++i)
        differ += ink["cn"][i] != ink["en"][i] ? 1 : 0;
    EXPECT_GT(differ, 100) << "the two languages draw different texts";
}

} // namespace
} // namespace Tankorb
