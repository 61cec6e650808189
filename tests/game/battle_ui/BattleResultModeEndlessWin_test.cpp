// The endless result: the award by the run's score (none up to four chapters, half the tank award
// per five, the table's bonus for a new best), the run recorded, the window leading straight back
// without a reward, the video doubling the award, and the congratulation window leading back.
#include "game/battle_ui/BattleResultModeEndlessWin.h"

#include "BattleResultFixture.h"
#include "game/battle_ui/CongratulationWin.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerModeEndless.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using Strings = std::vector<std::string>;

// A table with two steps, which the expected bonuses rely on: scores from 5 take 20 diamonds and
// scores from 10 take 40.
constexpr const char* kEndlessKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10, "reward_diamond": 0}],
  "endless": [{"score": 5, "award_diamond": 20}, {"score": 10, "award_diamond": 40}]
})";

// The award functions are static and need only the configuration, so neither a battle nor a window
// is built.
class BattleResultModeEndlessWinAwardTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The result holds an error only when loading failed, which is why the check is for false.
        auto error = DataConfig::LoadConfigsFromText(kEndlessKwib, "endless-fixture");
        ASSERT_FALSE(error) << error->message;
    }
};

TEST_F(BattleResultModeEndlessWinAwardTest, HalfTheTankAwardPerFiveChaptersAndTheBonusOfANewBest) {
    struct Case {
        int score;
        bool isNew;
        int tankAward;
        unsigned award;
    };
    // Whole groups of five times half the tank award, cut to an integer, plus the step for a new
    // best. For 12, a new best and an award of 20: two groups of 10 make 20, and the step of score
    // 10 adds 40, giving 60.
    const Case cases[] = {
        {9, false, 30, 15},  // 9 / 5 = 1 group
        {9, true, 30, 35},   // + the step of score 5
        {4, false, 30, 0},   // no reward up to four
        {4, true, 30, 0},    // not even for a new best
        {10, false, 20, 20}, // two groups
        {12, true, 20, 60},  // + the step of score 10
        {5, false, 3, 1},    // half of three, cut off
        {5, true, 1, 20},    // nothing from the tank, the bonus stands
        {14, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.score << (c.isNew ? " new best" : "") << " award " << c.tankAward);
        EXPECT_EQ(BattleResultModeEndlessWin::AwardOf(c.score, c.isNew, c.tankAward), c.award);
    }
    // What the better tank earns over the plain one: with 9 chapters, one group times half of 30 -
    // 20 is 5; with 15 it is three groups, 15. Equal awards leave nothing.
    EXPECT_EQ(BattleResultModeEndlessWin::TankBonusOf(9, 30, 20), 5);
    EXPECT_EQ(BattleResultModeEndlessWin::TankBonusOf(15, 30, 20), 15);
    EXPECT_EQ(BattleResultModeEndlessWin::TankBonusOf(9, 20, 20), 0);
}

class BattleResultModeEndlessWinTest : public testsupport::BattleResultFixture {
protected:
    void SetUp() override {
        BattleResultFixture::SetUp();
        // Only stored here. A test may put another edit in its place before calling open(), as the
        // one for an award of nothing does.
        editConfig = [](nlohmann::json& kwib) {
            for (auto& tank : kwib["tanks"]) {
                if (tank["id"] == 1)
                    tank["award_Vectory"] = 20;
                if (tank["id"] == 2)
                    tank["award_Vectory"] = 30;
            }
        };
    }
    // The balance is set to 100 so that the sums below are exact, and tank 2 brings its award of
    // 30. The log is cleared last, leaving only the calls the window itself makes.
    BattleResultModeEndlessWin* open(int score, bool isNew, bool skipPlaqueAD = false) {
        battle(BattleCtrl::MODE_ENDLESS);
        PlayerData::me().set_usingTankId(2);
        PlayerData::me().SetDiamond(100);
        clearLog();
        return new BattleResultModeEndlessWin(score, isNew, skipPlaqueAD);
    }
    [[nodiscard]] static uint64_t diamonds() { return std::stoull(PlayerData::me().diamond.ToString()); }
};

TEST_F(BattleResultModeEndlessWinTest, ARunOfNineGrantsFifteenAtOnceAndRecordsTheRun) {
    ads({"pass_mfzs", "game_keep", "yuans"});
    // The flag is static and could still be set from another battle, so it is put to a known value
    // before the window opens.
    BattleCtrl::modePassed = false;
    BattleResultModeEndlessWin* w = open(9, false);
    EXPECT_FALSE(BattleCtrl::modePassed) << "an endless run earns no experience";
    EXPECT_EQ(PlayerModeEndless::inst().chapterScore(), 9);
    // 9 / 5 is one group, worth half of 30. The balance has already risen before a button is
    // pressed: the buttons do not grant this amount.
    EXPECT_EQ(w->awardDiamonds, 15u);
    EXPECT_EQ(diamonds(), 115u);
    EXPECT_EQ(page(*w, "state"), 0);
    EXPECT_EQ(page(*w, "awardType"), 1);
    EXPECT_EQ(page(*w, "ad"), 1);
    EXPECT_EQ(textOf(*w, "btnGet"), "x15");
    // The video button shows the total after doubling, not the 15 it adds.
    EXPECT_EQ(textOf(*w, "btnPlay"), "x30");
    EXPECT_EQ(textOf(*w, "diam"), "x15");
    EXPECT_TRUE(shown(*w, "diam"));
    EXPECT_FALSE(shown(*w, "newScoreTip"));
    // The unfiltered list proves that the interstitial is the only ad call made during
    // construction. The native ad follows within the next half second.
    EXPECT_EQ(adCalls(), Strings{"OpenAd game_keep"});
    runSeconds(0.5);
    EXPECT_EQ(adCalls("NativeADAdapter"), Strings{"NativeADAdapter yuans"});
}

TEST_F(BattleResultModeEndlessWinTest, ANewBestShowsItsTipAndAddsTheTablesBonus) {
    BattleResultModeEndlessWin* w = open(9, true);
    // Looked up only after open(), when the battle has its configuration. The bonus is read from
    // the table, so the expectation follows the table's values.
    const DOEndless* step = DataConfig::GetEndless(9);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(w->awardDiamonds, 15u + step->award_diamond);
    EXPECT_TRUE(shown(*w, "newScoreTip"));
}

TEST_F(BattleResultModeEndlessWinTest, FourChaptersLeadStraightBackWithoutAReward) {
    ads({"pass_mfzs", "game_keep", "yuans"});
    // A new best is passed on purpose: the limit of four chapters also holds for it.
    BattleResultModeEndlessWin* w = open(4, true);
    EXPECT_TRUE(w->hasDispose) << "closed at once";
    EXPECT_EQ(diamonds(), 100u);
    EXPECT_EQ(adCalls("OpenAd"), Strings{});
    EXPECT_EQ(PlayerModeEndless::inst().chapterScore(), 4) << "the run is still recorded";
    // The HUD is already gone and the main scene already requested, before a frame has run.
    EXPECT_EQ(BattleUI::inst(), nullptr);
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_TRUE(runUntilMainScene());
}

TEST_F(BattleResultModeEndlessWinTest, GetOpensTheCongratulationOnceForTheAward) {
    // The third argument keeps the interstitial away. Two groups of 15 make the 30 checked below.
    BattleResultModeEndlessWin* w = open(10, false, true);
    EXPECT_EQ(adCalls("OpenAd"), Strings{}) << "the cash window held the interstitial back";
    runSeconds(0.5);
    tapChild(*w, "btnGet");
    // Clicks the button directly, whether or not it could still be touched. The second request
    // must not open a second congratulation.
    w->GetChild("btnGet")->performClick();
    ASSERT_EQ(openedCount<CongratulationWin>(), 1);
    auto* congratulation = lastOpened<CongratulationWin>();
    ASSERT_NE(congratulation, nullptr);
    EXPECT_EQ(congratulation->amount, 30u);
    EXPECT_EQ(page(*w, "state"), 1);
    EXPECT_EQ(diamonds(), 130u);
    // Calls what the congratulation would call when confirmed, so the way back is tested without
    // that window's own buttons.
    congratulation->callback(CongratulationItemType::DIAMOND, 30);
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_TRUE(runUntilMainScene());
}

TEST_F(BattleResultModeEndlessWinTest, AWatchedVideoDoublesTheAward) {
    ads({"pass_mfzs"}, true, 1.0);
    BattleResultModeEndlessWin* w = open(9, false);
    runSeconds(0.5);
    tapChild(*w, "btnPlay");
    // Just longer than the video of one second, so its result has arrived.
    runSeconds(1.2);
    ASSERT_EQ(openedCount<CongratulationWin>(), 1);
    EXPECT_EQ(lastOpened<CongratulationWin>()->amount, 30u);
    EXPECT_EQ(diamonds(), 130u) << "15 at once, 15 more for the video";
    // Clicked directly, because a tap at that place would have to get past the congratulation
    // lying above.
    w->GetChild("btnBack")->performClick(); // behind the congratulation: nothing more starts
    EXPECT_EQ(mainSceneLoads(), 0);
}

TEST_F(BattleResultModeEndlessWinTest, BackLeavesWithTheAwardAlreadyGranted) {
    ads({"game_keep", "yuans"});
    BattleResultModeEndlessWin* w = open(9, false);
    runSeconds(3.5); // the interstitial closes by itself
    // Drops the calls from opening and from the interstitial's own end, so the list below is what
    // Back alone causes. Its order is compared too.
    clearLog();
    tapChild(*w, "btnBack");
    EXPECT_EQ(adCalls("CloseAd"), (Strings{"CloseAd game_keep", "CloseAd yuans", "CloseAd banner"}));
    EXPECT_EQ(openedCount<CongratulationWin>(), 0);
    EXPECT_EQ(diamonds(), 115u);
    EXPECT_EQ(mainSceneLoads(), 1);
}

TEST_F(BattleResultModeEndlessWinTest, AnAwardThatComesToNothingStillLeadsBackFromGet) {
    // Half of a tank award of 1 is cut to nothing: there is no congratulation to wait for.
    editConfig = [](nlohmann::json& kwib) {
        for (auto& tank : kwib["tanks"])
            if (tank["id"] == 2)
                tank["award_Vectory"] = 1;
    };
    BattleResultModeEndlessWin* w = open(5, false);
    EXPECT_EQ(w->awardDiamonds, 0u);
    runSeconds(0.5);
    w->GetChild("btnGet")->performClick();
    EXPECT_EQ(openedCount<CongratulationWin>(), 0);
    // With no congratulation to call back, the button itself has to start the return.
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_TRUE(runUntilMainScene());
}

} // namespace
} // namespace Tankorb
