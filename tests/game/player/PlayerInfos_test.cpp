// The main screen's player panel: level, experience bar and balance, refilled on every change,
// and the new-shell window offered once, as soon as a kind can be unlocked.
#include "game/player/PlayerInfos.h"

#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/player/PlayerPaoDan.h"
#include "game/ui/BaseWindow.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackage.h"
#include "uikit/UiProgressBar.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

// Builds the main screen's view and a PlayerInfos on it, then changes PlayerData and checks that
// labels, bar and windows have followed without any call to the panel. State a test wants from the
// start is set before build(). The panel gets only a raw pointer to the view, so TearDown disposes
// and frees it while the view is still held.
class PlayerInfosTest : public testsupport::RewardUiFixture {
protected:
    void TearDown() override {
        if (infos)
            infos->Dispose();
        infos.reset();
        RewardUiFixture::TearDown();
    }
    // Call it once per test: a second call would replace the view while the earlier panel still
    // points to it.
    PlayerInfos& build() {
        view = uikit::UiPackage::createObject("Tankorb", "MainUI");
        infos = std::make_unique<PlayerInfos>(view.get());
        return *infos;
    }
    [[nodiscard]] uikit::UiObject* child(const char* path) const { return infos->GetChild(path); }

    uikit::UiObjectPtr view;
    std::unique_ptr<PlayerInfos> infos;
};

TEST_F(PlayerInfosTest, ShowsLevelExperienceAndBalanceAndFollowsEveryChange) {
    PlayerData& player = PlayerData::me();
    player.set_level(7);
    player.SetExp(5);
    player.SetDiamond(2250000);
    build();
    EXPECT_EQ(child("level/txt")->text(), "7");
    auto* exp = dynamic_cast<uikit::UiProgressBar*>(child("level/exp"));
    ASSERT_NE(exp, nullptr);
    EXPECT_FLOAT_EQ(exp->max(), float(DataConfig::GetLevel(7)->level_up_exp));
    EXPECT_FLOAT_EQ(exp->value(), 5.0f);
    EXPECT_EQ(infos->goldDiam->diam->text(), "2.25m");
    EXPECT_NE(infos->tipLevel, nullptr);

    // With 5 already there this is 5 more than level 7 needs, and the surplus is not carried over:
    // the bar restarts at 0.
    player.AddExp(DataConfig::GetLevel(7)->level_up_exp); // up to 8, experience dropped
    EXPECT_EQ(child("level/txt")->text(), "8");
    EXPECT_FLOAT_EQ(exp->max(), float(DataConfig::GetLevel(8)->level_up_exp));
    EXPECT_FLOAT_EQ(exp->value(), 0.0f);
    player.DelDiamond(2250000);
    // Taking away the starting 2250000 leaves just what the step to level 8 paid. The plain number
    // matches the label only while that reward is too small to be shortened.
    EXPECT_EQ(infos->goldDiam->diam->text(), std::to_string(DataConfig::GetLevel(8)->reward_diamond));
}

TEST_F(PlayerInfosTest, AShellKindThatCanBeUnlockedIsOfferedOnce) {
    const DOPaoDan* kind2 = DataConfig::GetPaoDan(2);
    ASSERT_NE(kind2, nullptr);
    PlayerData& player = PlayerData::me();
    // Chapter and tank conditions are met first, so diamonds are the only thing still lacking when
    // the panel is built.
    player.finishChapter = kind2->unlock_need_chapter;
    player.unlockTankId = kind2->unlock_need_tankLevel;
    player.SetDiamond(0);
    build();
    EXPECT_EQ(BaseWindow::OpenCount(), 0u) << "not enough diamonds yet";
    // Exactly the needed amount is enough.
    player.SetDiamond(kind2->unlock_need_diamond);
    EXPECT_EQ(BaseWindow::OpenCount(), 1u) << "the new-shell window";
    EXPECT_TRUE(PlayerPaoDan::inst().GetInfo(2)->haveGiveTip);
    // Both changes refill the panel while the kind can still be unlocked; the tip flag set above
    // is what keeps a second window away.
    player.AddDiamond(uint64_t(1));
    player.SetExp(1);
    EXPECT_EQ(BaseWindow::OpenCount(), 1u) << "offered once";
}

} // namespace
} // namespace Tankorb
