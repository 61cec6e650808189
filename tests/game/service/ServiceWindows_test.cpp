// The service windows wired into the game (the loading window of a scene load, the exit
// confirmation of the back key, the cash layer's tips), and the UI package they are built from:
// it loads cleanly, its windows stay centred and shaded on any screen shape, and every text of
// both languages fits its box when laid out with the real fonts.
#include "game/service/ServiceWindows.h"

#include "game/battle_ui/CongratulationWin.h"
#include "game/battle_ui/PauseWin.h"
#include "game/menus/LabCongratulationWin.h"
#include "game/menus/LaboratoryWin.h"
#include "game/menus/NewLvChengWin.h"
#include "game/menus/NewTankWin.h"
#include "game/player/PlayerLvCheng.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "game/cash/HongbaoData.h"
#include "game/config/DOLab.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/TanksWin_PaoDan.h"
#include "game/sdk/DesktopSdk.h"
#include "game/service/LoadingWin.h"
#include "game/service/SettingWin.h"
#include "game/service/TipExitGameWin.h"
#include "game/service/TipFloatWin.h"
#include "game/startup/GameBehaviours.h"
#include "game/ui/BaseSprite.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/ServiceUiFixture.h"
#include "support/TextFit.h"
#include "support/TutorialState.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackage.h"
#include "uikit/UiProgressBar.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Base of the fixtures below: the service UI fixture with the hooks of InstallServiceWindows in
// place, so GameCtrl::createLoadingWindow, GameCtrl::showExitConfirm and HongbaoData::showTip open
// real windows. The derived fixtures add a started game, a screen shape or a font. Tests look at
// the result through the layers of LayerManager, counting a layer's children or reading them by
// path, since the hooks hand back no window.
class ServiceWindowsTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        // The hooks go in after the base set-up, so the tests call them with the UI layers already
        // there.
        InstallServiceWindows();
    }
    // The one window of a layer as its component, or null.
    [[nodiscard]] uikit::UiComponent* onlyWindowOf(const char* layer) const {
        // Two windows give null just as an empty layer does, so a test that asserts the result is
        // not null also proves that exactly one window is open.
        uikit::UiComponent* l = LayerManager::getInst().getLayer(layer);
        return l->numChildren() == 1 ? l->getChildAt(0)->as<uikit::UiComponent>() : nullptr;
    }
};

// --- the hooks ---

TEST_F(ServiceWindowsTest, TheLoadingHookShowsALoadingWindowThatFollowsAndClosesWithTheLoad) {
    // The view is only a handle on the window: the test drives it with Set and Close and reads the
    // effect from the bar found in the layer. The bar starts at ratio 0.1 and follows Set(0.5f)
    // without a frame in between.
    std::unique_ptr<GameCtrl::LoadingView> view = GameCtrl::createLoadingWindow();
    uikit::UiComponent* shown = onlyWindowOf(LayerManager::Window);
    ASSERT_NE(shown, nullptr);
    auto* bar = shown->getChildByPath("win/progress")->as<uikit::UiProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->ratio(), 0.1f);
    view->Set(0.5f);
    EXPECT_FLOAT_EQ(bar->ratio(), 0.5f);
    view->Close();
    // The window is already given up here, so Set must do nothing on a closed view. The bar
    // pointer is not read again after this point, because the window that owns it goes away.
    view->Set(0.9f); // after Close: nothing
    // A UI step of zero seconds advances no animation but lets closed windows be released; the
    // layer and the open count are checked after it.
    runUi(0.0f);
    EXPECT_EQ(layerCount(LayerManager::Window), 0);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

// Covers the two ways in which view and window can end out of step: the view destroyed without
// Close, which must take the window with it, and the window destroyed first, after which Set,
// Close and the view's destructor must not touch it.
TEST_F(ServiceWindowsTest, ALoadingViewDroppedWithoutCloseStillClosesItsWindow) {
    // reset() on the returned temporary runs the view's destructor at once, with no Close before
    // it, as when a load is abandoned.
    GameCtrl::createLoadingWindow().reset();
    runUi(0.0f);
    EXPECT_EQ(layerCount(LayerManager::Window), 0);

    // A window disposed by someone else first: the view leaves it alone.
    std::unique_ptr<GameCtrl::LoadingView> view = GameCtrl::createLoadingWindow();
    // The view is still held while its window is disposed, so the three calls that follow each
    // meet a window that no longer exists.
    BaseWindow::DisposeAll();
    view->Set(0.5f);
    view->Close();
    view.reset();
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

// Both hooks fill the TopTop layer. Two exit requests leave one confirmation, then the tip joins
// it as the second child, so the counts run 1, 2 and, once the tip has timed out, 1 again.
TEST_F(ServiceWindowsTest, TheExitHookOpensOneConfirmationAndTheTipHookShowsTheText) {
    GameCtrl::showExitConfirm();
    GameCtrl::showExitConfirm();
    EXPECT_EQ(layerCount(LayerManager::TopTop), 1);
    ASSERT_NE(TipExitGameWin::inst, nullptr);

    HongbaoData::showTip(HongbaoData::TIP_CHECK_NETWORK);
    ASSERT_EQ(layerCount(LayerManager::TopTop), 2);
    // Index 1 is the tip because the confirmation was added before it. The test relies on this
    // order, so the two hooks can't be swapped without changing the index.
    uikit::UiObject* tipWindow = LayerManager::getInst().getLayer(LayerManager::TopTop)->getChildAt(1);
    EXPECT_EQ(tipWindow->as<uikit::UiComponent>()->getChildByPath("win/tip")->text(), "请检查网络");
    // Long enough for the floating tip to end by itself; the confirmation has no such limit and is
    // the one window left.
    runUi(1.5f);
    EXPECT_EQ(layerCount(LayerManager::TopTop), 1);
}

// The running game: the controller's scene loads and back key reach the windows.
class ServiceWindowsInGameTest : public ServiceWindowsTest {
protected:
    // Starts the main scene as the game does. The behaviours are registered and the channel is
    // chosen before the scene loads, because the load reads both. The function returns void since
    // ASSERT macros leave the function they stand in with a plain return.
    void startGame() {
        // A player past the tutorial: its overlays take the back key.
        testsupport::PassTutorial();
        RegisterGameBehaviours();
        // The date lookup is pointed at the local machine, so that the start-up asks no outside
        // server and the test does not depend on a network.
        GameCtrl::dateUrls = {"http://127.0.0.1:9/"};
        Qs::DesktopSdk::SetChannel("bh");
        auto loaded = engine().scenes().loadScene("Tankorb_Main");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        ASSERT_EQ(GameCtrl::startupError(), "");
        InstallServiceWindows();
    }
};

// Follows one scene load from the request to the callback. The loading window has to be in its
// layer as soon as GoMainScene returns, before a frame has run, and must be gone one frame after
// the load reports its end.
TEST_F(ServiceWindowsInGameTest, ASceneLoadShowsTheLoadingWindowUntilTheSceneIsUp) {
    startGame();
    bool loaded = false;
    GameCtrl::GoMainScene([&] { loaded = true; });
    uikit::UiComponent* shown = onlyWindowOf(LayerManager::Window);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->getChildByPath("win/progress"), nullptr);
    // The load finishes over several frames, so the test steps until the callback sets the flag.
    // The limit of 20 makes a load that does not end fail at the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 20 && !loaded; ++i)
        runFrames(1);
    ASSERT_TRUE(loaded);
    // One more frame after the callback gives the closed loading window its chance to be released
    // before the layer is counted.
    runFrames(1);
    EXPECT_EQ(layerCount(LayerManager::Window), 0);
}

TEST_F(ServiceWindowsInGameTest, PressingBackTwiceOpensOneExitConfirmation) {
    startGame();
    runSeconds(1.0); // the controller ignores the back key in its first second
    // Injecting only queues the key; the frame run next delivers it to the controller. Each press
    // therefore needs its own runFrames before the layer is counted.
    engine().input().injectBackKey();
    runFrames(1);
    ASSERT_EQ(layerCount(LayerManager::TopTop), 1);
    runSeconds(1.1);
    engine().input().injectBackKey();
    runFrames(1);
    EXPECT_EQ(layerCount(LayerManager::TopTop), 1);
    EXPECT_NE(TipExitGameWin::inst, nullptr);
}

// --- the package ---

TEST_F(ServiceWindowsTest, ThePackageLoadsCleanlyAndEveryComponentBuilds) {
    // The errors of the add call are reported one by one before the package pointer is asserted,
    // so a package that fails to load still says why.
    uikit::UiPackage::AddResult added = uikit::UiPackage::add("UI/Tankorb");
    for (const std::string& e : added.errors)
        ADD_FAILURE() << e;
    ASSERT_NE(added.package, nullptr);
    // Emptying the log here leaves only what building the components writes. Below, a single line
    // in it is a failure, so messages from the set-up must not remain.
    clearLog();
    int components = 0;
    for (const auto& item : added.package->items())
        if (item->type == uikit::UiItemType::Component) {
            ++components;
            EXPECT_NE(uikit::UiPackage::createObject("Tankorb", item->name), nullptr) << item->name;
        }
    // Guards the loop above: with an empty or half-read package it would have little to build and
    // the test would pass without proving anything.
    EXPECT_GE(components, 17);
    for (const std::string& line : logLines())
        ADD_FAILURE() << line; // a missing item, child or controller page is logged by the builder
}

struct ScreenCase {
    int width, height;
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter in
// its messages. It has to stay in the namespace of ScreenCase to be found; without it the
// parameter shows as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class ServiceWindowsLayoutTest : public ServiceWindowsTest, public testing::WithParamInterface<ScreenCase> {};

// The global box of an object.
struct Box {
    glm::vec2 min, max;
};
// Maps the two opposite corners of the object's own box through its parents' positions and scales.
// Two corners describe the box only while nothing is rotated, and a window still growing in its
// opening animation gives a smaller box, so callers let the animation end first.
Box globalBox(const uikit::UiObject& o) {
    return {o.localToGlobal({0.0f, 0.0f}), o.localToGlobal(o.size())};
}

// Opens the windows one after another on the screen shape of the parameter and compares global
// boxes with the root. For a body 640 wide at x 55 on a root of 750 the middle is (55 + 695) / 2 =
// 375, half the root's width; the tolerance of one unit absorbs rounding.
TEST_P(ServiceWindowsLayoutTest, WindowsStayCentredAndShadedOnEveryScreenShape) {
    root().setScreenSize({GetParam().width, GetParam().height});
    // Read after setScreenSize, because the root's size in UI units follows from the screen and
    // need not equal its pixels. Everything below is measured against this value.
    const glm::vec2 rootSize = root().size();
    // The table holds functions and not windows, so that a window is created only when its turn
    // comes and stands alone on the screen. A new window needs one row here. TipFloatWin gets a
    // life of 5 seconds so that it is still open after the half second the loop waits.
    const std::vector<std::pair<const char*, std::function<BaseWindow*()>>> windows{
        {"SettingWin", [] { return new SettingWin(); }},
        {"TipExitGameWin",
         [] {
             TipExitGameWin::Show();
             return TipExitGameWin::inst;
         }},
        {"LoadingWin", [] { return new LoadingWin(); }},
        {"TipFloatWin", [] { return new TipFloatWin("x", 5.0f); }},
        {"PauseWin", [] { return new PauseWin({}); }},
        {"CongratulationWin", [] { return new CongratulationWin(CongratulationItemType::DIAMOND, 100); }},
        {"NewTankWin", [] { return new NewTankWin({}); }},
        {"NewLvChengWin", [] { return new NewLvChengWin(PlayerLvCheng::inst().infos.at(1)); }},
        {"LaboratoryWin", [] { return new LaboratoryWin(); }},
        {"LabCongratulationWin", [] { return new LabCongratulationWin(); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        BaseWindow* w = make();
        runUi(0.5f);
        ASSERT_NE(w->win, nullptr);
        const Box body = globalBox(*w->win);
        EXPECT_NEAR((body.min.x + body.max.x) * 0.5f, rootSize.x * 0.5f, 1.0f);
        EXPECT_NEAR((body.min.y + body.max.y) * 0.5f, rootSize.y * 0.5f, 1.0f);
        EXPECT_GE(body.min.x, 0.0f);
        EXPECT_LE(body.max.x, rootSize.x);
        // A window without a backdrop, or with a hidden one, skips this part. Where there is a
        // visible one, its box must equal the root's exactly, with no tolerance, since a gap of
        // one unit would show as a bright edge.
        if (w->mask && w->mask->visible()) {
            const Box shade = globalBox(*w->mask);
            EXPECT_EQ(shade.min, glm::vec2(0.0f));
            EXPECT_EQ(shade.max, rootSize);
        }
        // Only some windows carry an ad strip. The y axis points down, so "below the body" means
        // that the strip's smallest y is not less than the body's largest.
        if (uikit::UiObject* ad = BaseComponent::GetChild(w->mainView, "ad")) {
            const Box strip = globalBox(*ad);
            EXPECT_GE(strip.min.y, body.max.y); // below the body
            EXPECT_LE(strip.max.y, rootSize.y); // on screen
        }
        // Closes without an animation and releases the window in the zero step, so that the next
        // row starts with this one gone.
        w->CloseImmediate();
        runUi(0.0f);
    }
}

// The shapes range from tall to squat: height over width is about 1.78 for 750x1334 and 540x960,
// 2.17 for 1080x2340 and 1.33 for 1200x1600. The last argument names the tests, for example
// "750x1334"; such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ServiceWindowsLayoutTest,
                         testing::Values(ScreenCase{750, 1334}, ScreenCase{1080, 2340}, ScreenCase{540, 960},
                                         ScreenCase{1200, 1600}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

// --- the texts ---

// Lays the text of `field` out in a copy at its designed size (no shrinking) and reports when it
// does not fit the field's box.
testing::AssertionResult fitsItsBox(const uikit::UiTextField& field, std::string_view text) {
    return testsupport::FitsItsBox(field, text);
}

// The text field an entry of the UI strings names: the element itself, or a button's title.
const uikit::UiTextField* textFieldOf(uikit::UiObject* element) {
    if (!element)
        return nullptr;
    if (auto* field = element->as<uikit::UiTextField>())
        return field;
    // An element that is neither a text field nor a label yields null. The callers differ in what
    // they make of it: the translation entries and the texts set from code treat null as a
    // failure, the walk over all components just skips it.
    if (auto* label = element->as<uikit::UiLabel>())
        return label->titleField();
    return nullptr;
}

struct UiString {
    std::string item, element, text;
};

// Reads one language file into item, element and text. The name is cut at its first dash, so
// "LoadingWin_win-logo" gives item "LoadingWin_win" and element "logo"; an item name can't hold a
// dash itself. The checks are EXPECT because ASSERT does not compile in a function that returns a
// value. A file that can't be read is reported and gives an empty list.
std::vector<UiString> readUiStrings(const std::string& file) {
    pugi::xml_document doc;
    const std::string path = std::string(TANKORB_SOURCE_ASSETS) + "/" + file;
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    std::vector<UiString> out;
    for (pugi::xml_node s : doc.document_element().children("string")) {
        const std::string name = s.attribute("name").value();
        const size_t dash = name.find('-');
        EXPECT_NE(dash, std::string::npos) << name;
        // Without a dash the position is npos and npos + 1 wraps to 0, so item and element both
        // become the whole name. The check above has reported the entry by then.
        out.push_back({name.substr(0, dash), name.substr(dash + 1), s.text().get()});
    }
    return out;
}

// Runs the text checks with real glyph widths, once for each default font given as the parameter.
class ServiceTextsTest : public ServiceWindowsTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ServiceWindowsTest::SetUp();
        auto table = engine::FontTable::load(std::string(TANKORB_SOURCE_ASSETS) + "/fonts.json");
        ASSERT_TRUE(table.value) << table.error;
        raster = std::make_unique<engine::TextRasterizer>(std::move(*table.value));
        // The rasterizer and the default font are set before the package is loaded and its
        // components are built, so that the fields in them are measured with the real font from
        // the start.
        uikit::UiTextMeasure::useRasterizer(*raster);
        uikit::UiTextField::setDefaultFont(GetParam());
        ASSERT_TRUE(BaseSprite::LoadPackage("Tankorb"));
    }
    void TearDown() override {
        // The measuring hook refers to the rasterizer owned by this fixture. It is cleared here
        // because the member is destroyed soon after, and a later test would otherwise measure
        // through a dead object.
        uikit::UiTextMeasure::set({});
        ServiceWindowsTest::TearDown();
    }
    std::unique_ptr<engine::TextRasterizer> raster;
};

// Goes from the translation files to the elements: each entry must name an existing component, a
// child with that id and an element that shows text, and the text must have reached it and fit.
// The components are built after useLanguage, since the translation is applied while building.
TEST_P(ServiceTextsTest, EveryUiStringOfBothLanguagesFitsItsElement) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        const std::vector<UiString> strings = readUiStrings(std::string("UIStrings_") + lang + ".xml");
        ASSERT_GE(strings.size(), 10u);
        for (const UiString& s : strings) {
            SCOPED_TRACE(s.item + "-" + s.element);
            uikit::UiObjectPtr built = uikit::UiPackage::createObject("Tankorb", s.item);
            ASSERT_NE(built, nullptr);
            const uikit::UiTextField* field =
                textFieldOf(built->as<uikit::UiComponent>()->getChildById(s.element));
            ASSERT_NE(field, nullptr) << "no text element for this entry";
            EXPECT_EQ(field->text(), s.text); // the translation reached the element
            EXPECT_TRUE(fitsItsBox(*field, s.text));
        }
    }
}

// Goes the opposite way to the test above, from the elements to the files. It first demands the
// same keys in both languages, then looks for designed texts without an entry. The key is
// component, dash, child id, so "ComboBox-arrow" is built from the component "ComboBox" and its
// child with id "arrow".
TEST_P(ServiceTextsTest, EveryDesignedTextOfTheWindowsHasBothTranslations) {
    // Texts that are the same in every language.
    const std::set<std::string> untranslated{
        "LoadingWin_win-logo", "ComboBox-arrow", "BattleResultModeEndlessWin_win-score",
        "BattleResultModeTiaoZhanWin_win-score", "TanksWin_tankItem-mystery",
        // Symbols, and the percentages progress bars write.
        "AD_VideoButtionUI-videoPlay", "LabTaskUI_btnFree-videoPlay", "DesktopAdAreaUI-badgeText",
        "DesktopVideoUI-badgeText", "ProgressBar-title", "MainUI_expBar-title"};
    std::set<std::string> cn, en;
    for (const UiString& s : readUiStrings("UIStrings_cn.xml"))
        cn.insert(s.item + "-" + s.element);
    for (const UiString& s : readUiStrings("UIStrings_en.xml"))
        en.insert(s.item + "-" + s.element);
    EXPECT_EQ(cn, en);
    // Every component of the package: a designed text anywhere needs both translations.
    const uikit::UiPackage* package = uikit::UiPackage::getByName("Tankorb");
    ASSERT_NE(package, nullptr);
    std::vector<std::string> components;
    for (const auto& packageItem : package->items())
        if (packageItem->type == uikit::UiItemType::Component)
            components.push_back(packageItem->name);
    ASSERT_GE(components.size(), 50u);
    for (const std::string& item : components) {
        uikit::UiObjectPtr built = uikit::UiPackage::createObject("Tankorb", item);
        ASSERT_NE(built, nullptr) << item;
        // Only direct children are visited. Components nested deeper are package items of their
        // own and get their turn in the outer loop.
        for (const auto& child : built->as<uikit::UiComponent>()->children()) {
            const uikit::UiTextField* field = textFieldOf(child.get());
            const std::string key = item + "-" + child->id();
            // An empty designed text needs no entry, as there is nothing to translate. A new text
            // that is the same in every language goes into the set above, or the test fails for
            // it.
            if (!field || field->text().empty() || untranslated.count(key))
                continue;
            EXPECT_TRUE(cn.count(key)) << key << " has no Chinese entry";
            EXPECT_TRUE(en.count(key)) << key << " has no English entry";
        }
    }
}

TEST_P(ServiceTextsTest, TextsTheCodeShowsFitTheirBoxesInBothLanguages) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        // The language names in the combo box's head and its items.
        uikit::UiObjectPtr combo = uikit::UiPackage::createObject("Tankorb", "ComboBox");
        uikit::UiObjectPtr item = uikit::UiPackage::createObject("Tankorb", "ComboBox_item");
        const auto* head = combo->as<uikit::UiComponent>()->getChildAs<uikit::UiTextField>("title");
        const auto* itemTitle = item->as<uikit::UiLabel>()->titleField();
        ASSERT_TRUE(head && itemTitle);
        for (const std::string& name : {GameStrings::English(), GameStrings::Chinese()}) {
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(fitsItsBox(*head, name));
            EXPECT_TRUE(fitsItsBox(*itemTitle, name));
        }
        // Floating tips the service windows and the cash layer show.
        uikit::UiObjectPtr tipBody = uikit::UiPackage::createObject("Tankorb", "TipFloatWin_win");
        const auto* tip = tipBody->as<uikit::UiComponent>()->getChildAs<uikit::UiTextField>("tip");
        ASSERT_NE(tip, nullptr);
        // The pattern comes from the translations at run time, so fmt can't check it while
        // compiling; fmt::runtime says so. The number 99 stands in as a wide two-digit level.
        const std::string needLevel = fmt::format(fmt::runtime(GameStrings::Get("fmtNeedUserLevel")), 99);
        for (const std::string& text :
             {needLevel, GameStrings::Get("noAdVideo"), std::string(HongbaoData::TIP_CHECK_NETWORK),
              GameStrings::Get("needMoreEnergy")}) {
            ASSERT_FALSE(text.empty());
            EXPECT_TRUE(fitsItsBox(*tip, text));
        }
        // The battle HUD's texts: the endless cash hint, the shell counter, the level numbers and
        // the endless scores, at their widest.
        const auto fieldOf = [](const uikit::UiObjectPtr& built, const char* name) {
            return textFieldOf(built->as<uikit::UiComponent>()->getChild(name));
        };
        uikit::UiObjectPtr hint = uikit::UiPackage::createObject("Tankorb", "BattleUI_ChapterHongbao");
        uikit::UiObjectPtr counter = uikit::UiPackage::createObject("Tankorb", "BattleUI_AmmoCount");
        uikit::UiObjectPtr normal = uikit::UiPackage::createObject("Tankorb", "BattleUI_ChapterInfoNormal");
        uikit::UiObjectPtr endless = uikit::UiPackage::createObject("Tankorb", "BattleUI_ChapterInfoEndless");
        ASSERT_TRUE(hint && counter && normal && endless);
        const std::vector<std::pair<const uikit::UiTextField*, std::string>> hud{
            {fieldOf(hint, "tip"), fmt::format(fmt::runtime(GameStrings::Get("fmtTipChapterNeeded")), 99)},
            {fieldOf(hint, "tip"), GameStrings::Get("fmtTipNoChapterNeeded")},
            {counter->as<uikit::UiLabel>()->titleField(), "x99"},
            {fieldOf(normal, "chapter"), "999"},
            {fieldOf(normal, "chapter2"), "999"},
            {fieldOf(endless, "currScore"), "999"},
            {fieldOf(endless, "newScore"), "99"},
        };
        for (const auto& [field, text] : hud) {
            ASSERT_NE(field, nullptr) << text;
            ASSERT_FALSE(text.empty());
            EXPECT_TRUE(fitsItsBox(*field, text));
        }
    }
}

// Collects texts first and checks them afterwards. The map is keyed by component and element, so
// texts that share an element are gathered in one list and the component is built once for all of
// them.
TEST_P(ServiceTextsTest, TextsTheMenuWindowsShowFitTheirBoxesInBothLanguages) {
    auto error = DataConfig::LoadConfigs();
    ASSERT_FALSE(error) << error->message;
    // Every text a menu window puts into one of its elements, in both languages.
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        // The language is chosen before the table is filled, because the names and descriptions
        // are read from the configuration rows in the current language.
        useLanguage(lang);
        std::map<std::pair<std::string, std::string>, std::vector<std::string>> texts;
        auto add = [&](const char* item, const char* element, std::string text) {
            texts[{item, element}].push_back(std::move(text));
        };
        // Configuration ids start at 1, so the loops run up to and including the count.
        for (int id = 1; id <= DataConfig::TANK_COUNT(); ++id)
            add("TanksWin_tank", "name", DataConfig::GetTank(id)->name());
        for (int id = 1; id <= DataConfig::AMMO_COUNT(); ++id) {
            const DOPaoDan* row = DataConfig::GetPaoDan(id);
            add("TanksWin_paodan", "name", row->name());
            add("TanksWin_paodan", "desc", row->desc());
            add("TanksWin_paodan", "jiesuo", TanksWin_PaoDan::UnlockText(id));
            add("NewAmmoWin_win", "name", row->name());
            // This element is checked with the description in Chinese and with the shorter name in
            // English. The std::string on the right makes it a comparison of text and not of two
            // pointers.
            add("FreeAmmoWin_win", "desc", lang == std::string("cn") ? row->desc() : row->name());
            add("GuideUI_Battle_TrialAmmo", "desc", row->desc());
        }
        // The tutorial's tips that the code fills.
        add("GuideUI_Main_StartEndlessGameTip", "tip", GameStrings::Get("tipGuideStartEndless"));
        const DOLab* robotLab = DataConfig::GetLab(2); // the robot's description beside its picture
        ASSERT_NE(robotLab, nullptr);
        add("GuideUI_Battle_SkillTip", "desc", robotLab->desc());
        for (int id = 1; id <= DataConfig::LV_CHENG_COUNT(); ++id) {
            const DOLvCheng* row = DataConfig::GetLvCheng(id);
            add("LvChengWin_win", "name", row->name());
            add("LvChengWin_win", "num",
                fmt::format(fmt::runtime(GameStrings::Get("fmtLvChengUnlock")), 999, row->unlock_level));
            add("FreeLvChengWin_win", "desc", row->name());
        }
        add("TiaoZhanWin_win", "progress",
            fmt::format(fmt::runtime(GameStrings::Get("fmtTiaoZhanProgress")), 20, 20));
        add("TiaoZhanWin_win", "resetTime",
            fmt::format(fmt::runtime(GameStrings::Get("fmtTiaoZhanResetTime")), "1:59:59"));
        add("TiaoZhanWin_win", "resetTime", GameStrings::Get("finishedChancesToday"));
        for (const auto& [where, list] : texts) {
            SCOPED_TRACE(where.first + "-" + where.second);
            uikit::UiObjectPtr built = uikit::UiPackage::createObject("Tankorb", where.first);
            ASSERT_NE(built, nullptr);
            const uikit::UiTextField* field =
                textFieldOf(built->as<uikit::UiComponent>()->getChild(where.second));
            ASSERT_NE(field, nullptr);
            for (const std::string& text : list) {
                ASSERT_FALSE(text.empty());
                EXPECT_TRUE(fitsItsBox(*field, text));
            }
        }
    }
}

// Compares the list of wanted entries with what the package and the language files hold. An item
// counts as merged only when the whole JSON object is equal, so a differing size or file name
// fails as much as a missing item.
TEST_F(ServiceWindowsTest, EveryItemAndStringTheAdComponentsAskForIsMerged) {
    // The ad components list what they need in ads_items.json; the package file and the UI
    // strings must carry it as listed.
    const std::string folder = std::string(TANKORB_SOURCE_ASSETS) + "/UI/Tankorb/";
    std::ifstream in(folder + "ads_items.json");
    if (!in)
        GTEST_SKIP() << "no ads_items.json: nothing waits to be merged";
    const nlohmann::json wanted = nlohmann::json::parse(in);
    std::ifstream packageFile(folder + "package.json");
    const nlohmann::json package = nlohmann::json::parse(packageFile);
    for (const nlohmann::json& item : wanted.at("items")) {
        const auto& items = package.at("items");
        EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << item.dump();
    }
    for (const char* lang : {"cn", "en"}) {
        std::map<std::string, std::string> have;
        for (const UiString& s : readUiStrings(std::string("UIStrings_") + lang + ".xml"))
            have[s.item + "-" + s.element] = s.text;
        // The [] of the map yields an empty string for a key that is not there, so a missing entry
        // shows up as a mismatch with the wanted text instead of an exception.
        for (const auto& [key, text] : wanted.at("strings").at(lang).items())
            EXPECT_EQ(have[key], text.get<std::string>()) << lang << " " << key;
    }
}

// The dash of "DIN-Medium" is not allowed in a test name, hence the mapping. Any other font is
// called "DefaultFont", so a third value needs a name of its own, as names within a suite must be
// unique.
INSTANTIATE_TEST_SUITE_P(Fonts, ServiceTextsTest, testing::Values("DIN-Medium", "default"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "DIN-Medium" ? std::string("DinMedium")
                                                                            : std::string("DefaultFont");
                         });

} // namespace
} // namespace Tankorb
