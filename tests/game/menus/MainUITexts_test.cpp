// The texts the main screen's code and its windows put in fit their boxes in both languages with
// the real fonts: the start button's level, the endless best score, the challenge's runs and its
// pause, the level tip, the level badge, the level-up window's texts and the sign-in days.
#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/ui/BaseSprite.h"
#include "support/TextFit.h"
#include "support/WindowTextsFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiLabel.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <chrono>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class MainUITextsTest : public testsupport::WindowTextsFixture,
                        public testing::WithParamInterface<const char*> {
protected:
    [[nodiscard]] const char* defaultFont() const override { return GetParam(); }
    static testing::AssertionResult fits(const uikit::UiTextField* f, const std::string& text) {
        return testsupport::FitsItsBox(f, text);
    }
    static std::string format(const char* key, int a, int b = 0) {
        return fmt::format(fmt::runtime(GameStrings::Get(key)), a, b);
    }
};

TEST_P(MainUITextsTest, TheScreensAndWindowsTextsFitInBothLanguages) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        // The level goes to four digits, the endless best score to three.
        EXPECT_TRUE(fits(field("MainUI_btnStartGame", "btnStart/title"), format("fmtLevelBtnStart", 9999)));
        EXPECT_TRUE(
            fits(field("MainUI_btnStartGame", "btnEndless/title"), format("fmtTitleBtnEndless", 999)));
        const uikit::UiTextField* tz = field("MainUI_btnStartGame", "btnTZ/title");
        EXPECT_TRUE(fits(tz, MainUI_BtnStartGame::TiaoZhanTitle(2, std::chrono::milliseconds(0))));
        EXPECT_TRUE(fits(tz, MainUI_BtnStartGame::TiaoZhanTitle(1, std::chrono::milliseconds(7199999))));
        EXPECT_TRUE(fits(field("MainUI_level", "tip"), GameStrings::Get("tipUpgradeForCash")));
        EXPECT_TRUE(fits(field("MainUI_level", "txt"), "99"));
        EXPECT_TRUE(fits(field("LevelUpWin_win", "level"), format("fmtUpLevel", 99)));
        EXPECT_TRUE(fits(field("LevelUpWin_item", "diamond"), "x9999"));
        for (int day = 1; day <= 7; ++day)
            EXPECT_TRUE(fits(field("SignWin_day", "title"), format("fmtSignDay", day)));
        EXPECT_TRUE(fits(field("SignWin_day", "amount"), "x9999"));
        EXPECT_TRUE(fits(field("SignWin_win", "btnGet/title"), "x9999"));
        EXPECT_TRUE(fits(field("SignWin_win", "btnPlay/title"), "x99999"));
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, MainUITextsTest, testing::Values("DIN-Medium", "default"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "default" ? std::string("DefaultFont")
                                                                         : std::string("DinMedium");
                         });

} // namespace
} // namespace Tankorb
