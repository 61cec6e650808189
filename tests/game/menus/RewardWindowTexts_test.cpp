// The texts the reward windows' code puts in fit their boxes in both languages with the real
// fonts: every tank's and fortress's name, the tank powers, diamond amounts up to the short forms
// with two-letter units, and the currency bar's balance.
#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "game/config/DataConfig.h"
#include "game/player/LargeNum.h"
#include "game/ui/BaseSprite.h"
#include "support/TextFit.h"
#include "support/WindowTextsFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiLabel.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class RewardWindowTextsTest : public testsupport::WindowTextsFixture {
protected:
    // Lays `text` out at the field's designed size (no shrinking).
    static testing::AssertionResult fits(const uikit::UiTextField& f, const std::string& text) {
        return testsupport::FitsItsBox(f, text);
    }
};

TEST_F(RewardWindowTextsTest, NamesPowersAndAmountsFitInBothLanguages) {
    // The widest amounts: three digits and a dot before a two-letter unit.
    const std::vector<std::string> amounts{"x999", "x1000k", "x999.99cc", "x88.88bb"};
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        const uikit::UiTextField* tankName = field("NewTankWin_win", "name");
        const uikit::UiTextField* power = field("NewTankWin_win", "power");
        const uikit::UiTextField* payout = field("NewTankWin_win", "diam");
        const uikit::UiTextField* fortName = field("NewLvChengWin_win", "name");
        const uikit::UiTextField* reward = field("CongratulationWin_win", "amount");
        const uikit::UiTextField* balance = field("PlayerGoldDiam", "diam");
        ASSERT_TRUE(tankName && power && payout && fortName && reward && balance);
        for (int id = 1; id <= DataConfig::TANK_COUNT(); ++id) {
            const DOTank* tank = DataConfig::GetTank(id);
            EXPECT_TRUE(fits(*tankName, tank->name()));
            EXPECT_TRUE(fits(*power, std::to_string(tank->id + 50)));
            EXPECT_TRUE(fits(*payout, "x" + LargeNum::ToShortString(uint64_t(tank->freeDiamond_newTank))));
        }
        for (int id = 1; id <= DataConfig::LV_CHENG_COUNT(); ++id)
            EXPECT_TRUE(fits(*fortName, DataConfig::GetLvCheng(id)->name()));
        for (const std::string& a : amounts) {
            EXPECT_TRUE(fits(*reward, a));
            EXPECT_TRUE(fits(*balance, a.substr(1)));
        }
    }
}

} // namespace
} // namespace Tankorb
