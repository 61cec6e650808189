// The result windows on screens of every shape: their bodies stay centred and on screen, their
// native-ad strip stays on screen below the panel, and the texts the code puts in (amounts, the
// tank bonus line, scores, the countdown) fit their boxes in both languages with the real fonts.
#include "game/battle_ui/BattleLastChapterWin.h"
#include "game/battle_ui/BattleResultFailWin.h"
#include "game/battle_ui/BattleResultFuhuoWin.h"
#include "game/battle_ui/BattleResultGuliWin.h"
#include "game/battle_ui/BattleResultModeEndlessWin.h"
#include "game/battle_ui/BattleResultModeTiaoZhanWin.h"
#include "game/battle_ui/BattleResultSuccWin.h"

#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "game/i18n/GameStrings.h"
#include "game/ui/BaseSprite.h"
#include "support/ServiceUiFixture.h"
#include "support/TextFit.h"
#include "uikit/UiLabel.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tankorb {
namespace {

// Screen size in pixels, the parameter of the layout test.
struct ResultScreen {
    int width, height;
};
// Found by googletest through the namespace of ResultScreen, so it has to stay beside the struct.
// A failure then reads 750x1334 instead of raw bytes.
void PrintTo(const ResultScreen& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class BattleResultLayoutTest : public testsupport::ServiceUiFixture,
                               public testing::WithParamInterface<ResultScreen> {};

// Corners in global coordinates with y growing downwards: min is the top left, max the bottom
// right.
struct ResultBox {
    glm::vec2 min, max;
};
// Maps the object's own two corners through its parents, so their positions and scales are
// included. This describes the box only for an object that is not rotated.
ResultBox resultBoxOf(const uikit::UiObject& o) {
    return {o.localToGlobal({0.0f, 0.0f}), o.localToGlobal(o.size())};
}

TEST_P(BattleResultLayoutTest, BodiesStayCentredAndTheAdStripOnScreen) {
    // The screen is set before a window is made, and the root's size is read back afterwards. The
    // checks use that size, because the windows are laid out in the root's units, which need not
    // be pixels.
    root().setScreenSize({GetParam().width, GetParam().height});
    const glm::vec2 rootSize = root().size();
    // Factories instead of finished windows: each one is built in its own turn, on a root that
    // already has the screen's size and with the previous window closed.
    const std::vector<std::pair<const char*, std::function<BaseWindow*()>>> windows{
        {"Guli", [] { return new BattleResultGuliWin({}); }},
        {"Fuhuo", [] { return new BattleResultFuhuoWin({}); }},
        {"Fail", [] { return new BattleResultFailWin(); }},
        {"Succ", [] { return new BattleResultSuccWin(false); }},
        {"Endless", [] { return new BattleResultModeEndlessWin(12, true, false); }},
        {"TiaoZhan", [] { return new BattleResultModeTiaoZhanWin(20); }},
        {"LastChapter", [] { return new BattleLastChapterWin(nullptr); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        BaseWindow* w = make();
        // Gives the window time to settle before its boxes are measured.
        runUi(0.4f);
        // A fatal check leaves the whole test, so the windows after this one are not looked at on
        // this screen.
        ASSERT_NE(w->win, nullptr);
        const ResultBox body = resultBoxOf(*w->win);
        // The middle of the box is compared, with one unit allowed for rounding. On a root 750
        // wide, a body from 75 to 675 has its middle at 375.
        EXPECT_NEAR((body.min.x + body.max.x) * 0.5f, rootSize.x * 0.5f, 1.0f);
        EXPECT_NEAR((body.min.y + body.max.y) * 0.5f, rootSize.y * 0.5f, 1.0f);
        // Being centred is not enough: on the same root a body from -25 to 775 also has its middle
        // at 375, yet hangs over both edges.
        EXPECT_GE(body.min.x, 0.0f);
        EXPECT_LE(body.max.x, rootSize.x);
        EXPECT_GE(body.min.y, 0.0f);
        EXPECT_LE(body.max.y, rootSize.y);
        // Applies only to windows that show a shade. The comparison is exact, since even a small
        // gap would leave a strip of the scene uncovered at an edge.
        if (w->mask && w->mask->visible()) {
            const ResultBox shade = resultBoxOf(*w->mask);
            EXPECT_EQ(shade.min, glm::vec2(0.0f));
            EXPECT_EQ(shade.max, rootSize);
        }
        // Windows without a strip skip this part. A window that has one must also have a child
        // "bg", because that is read without a check.
        if (uikit::UiObject* strip = w->GetChild("bannerAD")) {
            const ResultBox ad = resultBoxOf(*strip);
            const ResultBox panel = resultBoxOf(*w->GetChild("bg"));
            EXPECT_GE(ad.min.y, panel.max.y) << "below the panel";
            EXPECT_LE(ad.max.y, rootSize.y);
        }
        // Closed before the next window is built, so that two of them do not share the screen
        // while boxes are measured.
        w->CloseImmediate();
        runUi(0.0f);
    }
}

// The height is 1.78 times the width for the first and third screens, 2.17 for the tall second one
// and 1.33 for the squat last one. The first and third differ only in scale.
INSTANTIATE_TEST_SUITE_P(Screens, BattleResultLayoutTest,
                         testing::Values(ResultScreen{750, 1334}, ResultScreen{1080, 2340},
                                         ResultScreen{540, 960}, ResultScreen{1200, 1600}),
                         [](const testing::TestParamInfo<ResultScreen>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

// Measures text with the shipped fonts, so that the widths compared with the boxes are real ones.
class BattleResultCodeTextsTest : public testsupport::ServiceUiFixture {
protected:
    // The fatal checks stop the setup before an unloaded font table is dereferenced. The
    // rasterizer must be in place before a text is measured.
    void SetUp() override {
        ServiceUiFixture::SetUp();
        auto table = engine::FontTable::load(std::string(TANKORB_SOURCE_ASSETS) + "/fonts.json");
        ASSERT_TRUE(table.value) << table.error;
        raster = std::make_unique<engine::TextRasterizer>(std::move(*table.value));
        uikit::UiTextMeasure::useRasterizer(*raster);
        ASSERT_TRUE(BaseSprite::LoadPackage("Tankorb"));
    }
    // The measure is static and was given the rasterizer owned by this fixture. It is reset here,
    // while that rasterizer still exists, so that later tests do not measure through a destroyed
    // one.
    void TearDown() override {
        uikit::UiTextMeasure::set({});
        ServiceUiFixture::TearDown();
    }
    // The text field at `path` of the package component `item`: the element, or its title.
    static const uikit::UiTextField* fieldOf(const uikit::UiObjectPtr& built, std::string_view path) {
        // A component that could not be created gives null here, and the caller reports it
        // together with the item and path.
        uikit::UiObject* o = built ? built->as<uikit::UiComponent>()->getChildByPath(path) : nullptr;
        if (!o)
            return nullptr;
        // The plain field is tried first, then the label's inner title. An element of another kind
        // gives null, which fails the test instead of passing unmeasured.
        if (auto* f = o->as<uikit::UiTextField>())
            return f;
        if (auto* l = o->as<uikit::UiLabel>())
            return l->titleField();
        return nullptr;
    }
    // Lays `text` out at the field's designed size (no shrinking), or in `room` for a field that
    // grows with its text.
    static testing::AssertionResult fits(const uikit::UiTextField& field, std::string_view text,
                                         glm::vec2 room) {
        return testsupport::FitsItsBox(field, text, room);
    }
    // Owns the rasterizer for the whole test; the measure only borrows it.
    std::unique_ptr<engine::TextRasterizer> raster;
};

TEST_F(BattleResultCodeTextsTest, TheAmountsScoresAndBonusLinesFitInBothLanguagesAndFonts) {
    struct Slot {
        const char* item;
        const char* path;
        std::string text;
        // For a text that grows with what it shows: the room it has.
        glm::vec2 room{0.0f};
    };
    for (const char* font : {"DIN-Medium", "default"}) {
        // Font and language are set for all texts at once, so the components are created afresh
        // further down, after both have been chosen.
        uikit::UiTextField::setDefaultFont(font);
        for (const char* lang : {"cn", "en"}) {
            SCOPED_TRACE(std::string(font) + " " + lang);
            useLanguage(lang);
            // The format comes from the language table at run time, so fmt cannot check it while
            // compiling and needs the runtime wrapper.
            const std::string bonus =
                fmt::format(fmt::runtime(GameStrings::Get("fmtBattleSuccTankAward")), 999);
            // fmt ignores arguments the format does not use. A translation that lost its
            // placeholder would raise no error and print no number, and this search notices it.
            ASSERT_NE(bonus.find("999"), std::string::npos);
            // Long values for their places: five digits for an amount, three times 99999 for the
            // video button, the full 20/20 for a score. The two "diam" rows with a room belong to
            // fields that grow with their text and have no fixed box to fit.
            const Slot slots[] = {
                {"BattleResultBtnGet", "title", "x99999"},
                {"BattleResultBtnGet", "add", bonus},
                {"AD_VideoButtionUI", "title", "x299997"},
                {"BattleResultSuccWin_win", "diam", "x99999", {560.0f, 100.0f}},
                {"BattleResultModeEndlessWin_win", "diam", "x99999", {560.0f, 100.0f}},
                {"BattleResultModeEndlessWin_win", "score", "999"},
                {"BattleResultModeTiaoZhanWin_win", "score", "20/20"},
                {"BattleResultModeTiaoZhanWin_win", "diam", "x9999"},
                {"BattleResultFuhuoWin_win", "count", "5"},
            };
            for (const Slot& s : slots) {
                SCOPED_TRACE(std::string(s.item) + "/" + s.path);
                // Must stay in scope during the check, as the field below is a plain pointer into
                // it.
                uikit::UiObjectPtr built = uikit::UiPackage::createObject("Tankorb", s.item);
                const uikit::UiTextField* field = fieldOf(built, s.path);
                ASSERT_NE(field, nullptr);
                EXPECT_TRUE(fits(*field, s.text, s.room));
            }
        }
    }
}

} // namespace
} // namespace Tankorb
