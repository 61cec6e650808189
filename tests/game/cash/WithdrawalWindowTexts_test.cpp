// The texts the withdrawal windows' code puts in fit their boxes in both languages with the real
// fonts: the user id and the amounts of "infos" at their widest, the tier titles in the narrow
// buttons of a row of four, the goal tier's mark, every tip of the window, and the overseas
// balance.
#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "game/cash/HongbaoTixian2_Jine.h"
#include "game/i18n/GameStrings.h"
#include "game/ui/BaseSprite.h"
#include "support/TextFit.h"
#include "support/WindowTextsFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiLabel.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class WithdrawalWindowTextsTest : public testsupport::WindowTextsFixture {
protected:
    static std::string format(const char* key, const std::string& a, const std::string& b = {}) {
        return fmt::format(fmt::runtime(GameStrings::Get(key)), a, b);
    }
};

TEST_F(WithdrawalWindowTextsTest, EveryTextTheWindowsSetFitsInBothLanguages) {
    // The row of four as the window lays it out (its list is 580 wide, gaps of 20).
    const HongbaoTixian2_Jine::Widths widths = HongbaoTixian2_Jine::WidthsFor(4, 580.0f, 20.0f);
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        EXPECT_TRUE(testsupport::FitsItsBox(field("HongbaoTixian2Win_infos", "userId"),
                                            format("fmtTixianUserId", "u1234567890abcdef")));
        EXPECT_TRUE(testsupport::FitsItsBox(field("HongbaoTixian2Win_infos", "cash"),
                                            format("tipTixianCashAmount", "100.00")));
        EXPECT_TRUE(testsupport::FitsItsBox(field("HongbaoTixian2Win_infos", "cashPoint"),
                                            format("tipTixianCashPoint", "40000", "0.40")));
        EXPECT_TRUE(testsupport::FitsItsBox(field("HongbaoTixian2Win_infos", "total"),
                                            format("tipTixianCashTotal", "100.40")));
        for (const char* amount : {"0.3", "0.55", "30", "100"}) {
            SCOPED_TRACE(amount);
            const std::string title = format("fmtTixianTierAmount", amount);
            EXPECT_TRUE(testsupport::FitsItsBox(field("HongbaoTixian2_JineItem", "", widths.other), title));
            EXPECT_TRUE(testsupport::FitsItsBox(field("HongbaoTixian2_JineItem", "", widths.goal), title));
        }
        EXPECT_TRUE(testsupport::FitsItsBox(field("HongbaoTixian2_JineItem", "mark", widths.goal),
                                            format("fmtTixianGoalTank", "5")));
        for (const char* key : {"tipTixianNoMore", "tipTixianNotAllowed", "tipTixianDone", "tipTixianGoalNotReached",
                                "tipTixianNotEnough", "tipTixianNeedLogin", "tipTixianDoing", "errNeedWechatLogin",
                                "errNetworkInvalid", "tipHwTixianMustReach"}) {
            SCOPED_TRACE(key);
            ASSERT_FALSE(GameStrings::Get(key).empty());
            EXPECT_TRUE(testsupport::FitsItsBox(field("TipFloatWin_win", "tip"), GameStrings::Get(key)));
        }
        EXPECT_TRUE(testsupport::FitsItsBox(field("HwHongbaoTixianWin_win", "amount"), "100.40[size=35]USD[/size]"));
    }
}

} // namespace
} // namespace Tankorb
