// The failure window of a normal level: the chapter's analytics report and sound, the native ad
// after the opening animation and the interstitial where the level allows it, the free-trial
// flag for the main screen, ads closed when another window opens over it, and "btnBack" going
// back to the main scene once however often it is tapped.
#include "game/battle_ui/BattleResultFailWin.h"

#include "BattleResultFixture.h"
#include "game/menus/MainUI_FreeTrial.h"
#include "game/service/TipFloatWin.h"
#include "support/RecordingJavaBridge.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using Strings = std::vector<std::string>;

class BattleResultFailWinTest : public testsupport::BattleResultFixture {};

struct FailAdsCase {
    const char* what;
    bool openInLevel;
    Strings adsAtOnce;
};
void PrintTo(const FailAdsCase& c, std::ostream* os) {
    *os << c.what;
}
class BattleResultFailWinAdsTest : public BattleResultFailWinTest,
                                   public testing::WithParamInterface<FailAdsCase> {};

TEST_P(BattleResultFailWinAdsTest, ReportsTheChapterAndShowsItsAdsWhereTheLevelAllows) {
    const FailAdsCase& c = GetParam();
    BattleCtrl& ctrl = battle();
    ads({"yuans", "level_fail"}, true, 1.0, c.openInLevel);
    MainUI_FreeTrial::needCheckFreeAmmo = false;
    clearLog();
    clearSounds();
    auto* w = new BattleResultFailWin();
    EXPECT_TRUE(w->mask && w->mask->visible()) << "modal";
    EXPECT_EQ(adCalls(), c.adsAtOnce);
    EXPECT_TRUE(logged("TJManager: 打点" + std::to_string(ctrl.chapterId()) + " <<<<<<<<--"));
    EXPECT_TRUE(MainUI_FreeTrial::needCheckFreeAmmo);
    runSeconds(0.5); // the opening animation, then the native ad
    Strings expected = c.adsAtOnce;
    expected.push_back("NativeADAdapter yuans");
    EXPECT_EQ(adCalls(), expected);
    EXPECT_EQ(played("Sound_defeat"), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleResultFailWinAdsTest,
                         testing::Values(FailAdsCase{"Allowed", true, {"OpenAd level_fail"}},
                                         FailAdsCase{"NotAllowed", false, {}}),
                         [](const testing::TestParamInfo<FailAdsCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(BattleResultFailWinTest, TheReportCarriesTheChapterTheSkillsAndTheRelives) {
    auto& vm = testsupport::RecordingJavaBridge::Install(); // the analytics' calls into the SDK
    battle();
    ctrl().FuHuo();
    const int chapter = ctrl().chapterId();
    new BattleResultFailWin();
    const testsupport::RecordingJavaBridge::Call expected{
        "TJCustomEvent",
        testsupport::RecordingJavaBridge::Returns::Void,
        {std::to_string(chapter),
         Qs::JavaStringMap{{"level_finish", "fail"}, {"prop_num", "0"}, {"relive_num", "1"}}}};
    EXPECT_NE(std::find(vm.calls.begin(), vm.calls.end(), expected), vm.calls.end());
}

TEST_F(BattleResultFailWinTest, AWindowOpeningOverItClosesItsAdsAndKeepsTheNativeAdAway) {
    battle();
    ads({"yuans", "level_fail"});
    auto* w = new BattleResultFailWin();
    clearLog();
    new TipFloatWin("x", 3.0f); // opens over it before the opening animation is over
    EXPECT_EQ(adCalls(), (Strings{"CloseAd level_fail", "CloseAd yuans"}));
    runSeconds(0.6);
    EXPECT_EQ(adCalls("NativeADAdapter"), Strings{}) << "the strip would cover the window above";
    EXPECT_EQ(w->adPlaque, nullptr);
    EXPECT_EQ(w->adYuanSheng, nullptr);
}

TEST_F(BattleResultFailWinTest, BackClosesTheAdsTheWindowAndTheHudAndGoesToTheMainSceneOnce) {
    battle();
    ads({"yuans", "level_fail"});
    auto* w = new BattleResultFailWin();
    runSeconds(3.5); // the interstitial covers the screen until it closes by itself
    ASSERT_NE(BattleUI::inst(), nullptr);
    clearLog();
    uikit::UiObject* back = w->GetChild("btnBack");
    ASSERT_NE(back, nullptr);
    tapOn(*back);
    // The window's ads, then the HUD's banner with the HUD.
    EXPECT_EQ(adCalls("CloseAd"), (Strings{"CloseAd level_fail", "CloseAd yuans", "CloseAd banner"}));
    EXPECT_TRUE(w->hasDispose) << "closed at once, without the closing animation";
    EXPECT_EQ(BattleUI::inst(), nullptr);
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_TRUE(runUntilMainScene());
    EXPECT_EQ(mainSceneLoads(), 1);
}

} // namespace
} // namespace Tankorb
