// The challenge result: the award by the chapters cleared (a lost run paid 0.6 of its share, a
// run of none paid as one), the run recorded and passed at twenty, its effect and interstitial,
// a run that earns nothing, and the way back.
#include "game/battle_ui/BattleResultModeTiaoZhanWin.h"

#include "BattleResultFixture.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "uikit/UiGraph.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using Strings = std::vector<std::string>;

// Tests the static calculation alone, without engine or window.
TEST(BattleResultModeTiaoZhanWinAward, ThePassedShareOfEightTankAwardsLostRunsPaidAtSixTenths) {
    struct Case {
        int score, tankAward;
        uint64_t award;
    };
    // The share is score / 20 of eight tank awards, times 0.6 below twenty, and the fraction is
    // cut off: 19 chapters at 30 give 0.6 x 0.95 x 240 = 136.8, so 136. The rows marked as exact
    // matter because a product falling a hair below 72 or 108 would be cut to one less.
    const Case cases[] = {
        {7, 30, 50},                 // 0.6 x 0.35 x 240 = 50.4
        {20, 30, 240},               // passed: the whole of 8 x 30
        {0, 10, 2},                  // paid as one chapter: 0.6 x 0.05 x 80 = 2.4
        {1, 10, 2},    {10, 30, 72}, // 0.6 x 0.5 x 240, exactly
        {15, 30, 108},               // 0.6 x 0.75 x 240, exactly
        {19, 30, 136},               // 136.8
        {1, 2, 0},                   // 0.48
        {20, 2, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " chapters, award " << c.tankAward);
        EXPECT_EQ(BattleResultModeTiaoZhanWin::AwardOf(c.score, c.tankAward), c.award);
    }
}

class BattleResultModeTiaoZhanWinTest : public testsupport::BattleResultFixture {
protected:
    void SetUp() override {
        BattleResultFixture::SetUp();
        // Stored for later, so a test can replace it before open(). Eight awards of 30 are the 240
        // that the amounts below are shares of.
        editConfig = [](nlohmann::json& kwib) {
            for (auto& tank : kwib["tanks"])
                if (tank["id"] == 2)
                    tank["award_Vectory"] = 30;
        };
    }
    // Sets tank and balance before the window is built, because its constructor already grants the
    // award.
    BattleResultModeTiaoZhanWin* open(int score) {
        battle(BattleCtrl::MODE_TIAOZHAN);
        PlayerData::me().set_usingTankId(2);
        PlayerData::me().SetDiamond(100);
        // Starts the flag at the opposite of what is expected: false for twenty chapters, true for
        // fewer. A window that left it alone would fail the check.
        BattleCtrl::modePassed = !(score >= 20);
        clearLog();
        return new BattleResultModeTiaoZhanWin(score);
    }
    [[nodiscard]] static uint64_t diamonds() { return std::stoull(PlayerData::me().diamond.ToString()); }
};

TEST_F(BattleResultModeTiaoZhanWinTest, ARunOfTwentyIsPassedWithItsEffectAndTheWinningInterstitial) {
    ads({"activity_mfzs", "game_win"});
    BattleResultModeTiaoZhanWin* w = open(20);
    EXPECT_TRUE(BattleCtrl::modePassed);
    EXPECT_EQ(PlayerModeTiaoZhan::inst().chapterScore(), 20);
    EXPECT_EQ(page(*w, "succ"), 1);
    EXPECT_EQ(page(*w, "state"), 0);
    EXPECT_EQ(page(*w, "awardType"), 0);
    EXPECT_EQ(page(*w, "ad"), 1);
    EXPECT_EQ(w->awardDiamonds, 240u);
    // 100 plus the whole 240, already granted on opening.
    EXPECT_EQ(diamonds(), 340u);
    EXPECT_EQ(textOf(*w, "diam"), "x240");
    EXPECT_EQ(textOf(*w, "score"), "20/20");
    EXPECT_EQ(adCalls("OpenAd"), Strings{"OpenAd game_win"});
    runFrames(3); // the effect's template arrives
    auto* graph = w->GetChild("effect") ? w->GetChild("effect")->as<uikit::UiGraph>() : nullptr;
    // Both checks are fatal because the name is read through these pointers next.
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->heldObject(), nullptr);
    // A search that may match only at position 0 tests for a prefix, so an instance name with
    // something appended is accepted too.
    EXPECT_EQ(graph->heldObject()->name().rfind("Effect_congratulation", 0), 0u)
        << graph->heldObject()->name();
}

TEST_F(BattleResultModeTiaoZhanWinTest, ALostRunIsNotPassedAndPaysItsShare) {
    ads({"activity_mfzs", "game_fail"});
    BattleResultModeTiaoZhanWin* w = open(7);
    EXPECT_FALSE(BattleCtrl::modePassed);
    EXPECT_EQ(page(*w, "succ"), 0);
    // 0.6 x 0.35 x 240 is 50.4, cut to 50.
    EXPECT_EQ(w->awardDiamonds, 50u);
    EXPECT_EQ(diamonds(), 150u);
    EXPECT_EQ(adCalls("OpenAd"), Strings{"OpenAd game_fail"});
    // Waits as long as the passed run does for its effect, so that the empty graph means no effect
    // and not one still loading.
    runFrames(3);
    auto* graph = w->GetChild("effect") ? w->GetChild("effect")->as<uikit::UiGraph>() : nullptr;
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->heldObject(), nullptr) << "no finishing effect";
}

TEST_F(BattleResultModeTiaoZhanWinTest, ARunThatEarnsNothingOffersNoVideoAndGetLeadsStraightBack) {
    // With an award of 2, one chapter earns 0.6 x 0.05 x 16 = 0.48, which is cut to nothing.
    editConfig = [](nlohmann::json& kwib) {
        for (auto& tank : kwib["tanks"])
            if (tank["id"] == 2)
                tank["award_Vectory"] = 2;
    };
    ads({"activity_mfzs", "game_fail"});
    BattleResultModeTiaoZhanWin* w = open(1);
    EXPECT_EQ(w->awardDiamonds, 0u);
    EXPECT_EQ(page(*w, "awardType"), 1);
    // The member stays null when there is nothing to double, so code using it has to allow for
    // that.
    EXPECT_EQ(w->btnPlay, nullptr);
    EXPECT_FALSE(shown(*w, "btnPlay"));
    EXPECT_EQ(diamonds(), 100u);
    runSeconds(3.5); // the interstitial closes by itself
    // Forgets the calls made so far, leaving the closings caused by the button.
    clearLog();
    tapChild(*w, "btnGet");
    EXPECT_EQ(adCalls("CloseAd"), (Strings{"CloseAd game_fail", "CloseAd banner"}))
        << "then the HUD's banner";
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_TRUE(runUntilMainScene());
}

TEST_F(BattleResultModeTiaoZhanWinTest, BackClosesTheInterstitialAndLeavesOnce) {
    ads({"game_fail"});
    BattleResultModeTiaoZhanWin* w = open(7);
    runSeconds(3.5);
    clearLog();
    uikit::UiObject* back = w->GetChild("btnBack");
    ASSERT_NE(back, nullptr);
    tapOn(*back);
    // A second click straight on the object, while the window is already leaving. It must add
    // neither another pair of closings nor another scene load.
    back->performClick();
    EXPECT_EQ(adCalls("CloseAd"), (Strings{"CloseAd game_fail", "CloseAd banner"}))
        << "then the HUD's banner";
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_EQ(diamonds(), 150u);
}

TEST_F(BattleResultModeTiaoZhanWinTest, GetFliesTheDiamondsIntoTheBarWhichThenShowsTheNewBalance) {
    ads({"game_win"});
    BattleResultModeTiaoZhanWin* w = open(20);
    ASSERT_NE(w->goldDiam, nullptr);
    ASSERT_NE(w->goldDiam->diam, nullptr);
    // The award is already in the player's balance here. Only the bar holds the old number back,
    // so its text and diamonds() differ until the landing.
    EXPECT_EQ(w->goldDiam->diam->text(), "100") << "the balance before the award until the diamonds land";
    runSeconds(3.5); // the interstitial closes by itself
    tapChild(*w, "btnGet");
    // A repeated click must not start a second flight or a second return.
    w->GetChild("btnGet")->performClick();
    EXPECT_EQ(page(*w, "state"), 1);
    // The times after the tap are 0.5 s in flight, 1.2 s landed with the bar's effect still
    // playing, and 1.8 s with the scene requested. The return waits for both stages.
    runSeconds(0.5);
    EXPECT_EQ(w->goldDiam->diam->text(), "100") << "still flying";
    EXPECT_EQ(mainSceneLoads(), 0);
    runSeconds(0.7);
    EXPECT_EQ(w->goldDiam->diam->text(), "340");
    EXPECT_EQ(mainSceneLoads(), 0) << "the bar's effect plays first";
    runSeconds(0.6);
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_EQ(diamonds(), 340u);
}

TEST_F(BattleResultModeTiaoZhanWinTest, AWatchedVideoDoublesTheAwardBeforeTheFlight) {
    ads({"activity_mfzs"}, true, 1.0);
    BattleResultModeTiaoZhanWin* w = open(7);
    runSeconds(0.5);
    // Twice the 50 already granted; the video itself adds only the second half.
    EXPECT_EQ(textOf(*w, "btnPlay"), "x100");
    tapChild(*w, "btnPlay");
    runSeconds(1.2);
    EXPECT_EQ(diamonds(), 200u) << "50 at once, 50 more for the video";
    // The window moves on by itself after the video, without a press on the other button.
    EXPECT_EQ(page(*w, "state"), 1);
    // Long enough for the flight and the bar's effect together. The balance is read once more to
    // show that the landing adds nothing.
    runSeconds(2.0);
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_EQ(diamonds(), 200u);
}

} // namespace
} // namespace Tankorb
