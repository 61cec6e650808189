// The success window of a normal level, with a tank award of 30 and tank 1's of 20: the level
// counted as passed, the award granted at once and shown on its buttons, the tank bonus line, the
// video tripling it, the congratulation window counting up from the balance before, the way back
// once however the player taps, the ads (the interstitial held back when the cash window asked),
// and a fortress announced over it.
#include "game/battle_ui/BattleResultSuccWin.h"

#include "BattleResultFixture.h"
#include "game/battle_ui/CongratulationWin.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MainUI_FreeTrial.h"
#include "game/menus/NewLvChengWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLvCheng.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using Strings = std::vector<std::string>;

// Opens the success window on a won battle and checks what its constructor does at once, then what
// taps, a finished video and the ads add to it. The usual path is ads() for what is ready, won()
// for the tank and the purse, then the constructor, which already grants the award, so a purse of
// 100 holds 130 before any tap. Player data, the battle's static flags and the log are shared
// state, so a test sets or clears them before the window opens.
class BattleResultSuccWinTest : public testsupport::BattleResultFixture {
protected:
    void SetUp() override {
        BattleResultFixture::SetUp();
        // Two different awards make the bonus line provable: tank 2 is the one in use, and its 30
        // less tank 1's 20 gives the 10 expected on btnGet/add.
        editConfig = [](nlohmann::json& kwib) {
            for (auto& tank : kwib["tanks"]) {
                if (tank["id"] == 1)
                    tank["award_Vectory"] = 20;
                if (tank["id"] == 2)
                    tank["award_Vectory"] = 30;
            }
        };
    }
    // The battle won with tank 2 and `diamonds` in the purse.
    void won(uint64_t diamonds = 100) {
        battle();
        PlayerData::me().set_usingTankId(2);
        PlayerData::me().SetDiamond(diamonds);
        // Cleared last, so calls logged while the battle was set up can't mix with those of the
        // window under test.
        clearLog();
    }
    BattleResultSuccWin* open(uint64_t diamonds = 100, bool skipPlaqueAD = false) {
        won(diamonds);
        return new BattleResultSuccWin(skipPlaqueAD);
    }
    [[nodiscard]] static uint64_t diamonds() { return std::stoull(PlayerData::me().diamond.ToString()); }
};

TEST_F(BattleResultSuccWinTest, TheLevelIsPassedAndTheAwardGrantedAndShownAtOnce) {
    ads({"level_win_mfzs"});
    won(100);
    // These three values start opposite to what is expected below, so the checks pass only if the
    // constructor changed them.
    PlayerData::me().finishChapter = 0;
    BattleCtrl::modePassed = false;
    MainUI_FreeTrial::needCheckFreeLvCheng = false;
    auto* w = new BattleResultSuccWin(false);
    EXPECT_EQ(PlayerData::me().finishChapter, 1);
    EXPECT_TRUE(BattleCtrl::modePassed);
    EXPECT_TRUE(MainUI_FreeTrial::needCheckFreeLvCheng);
    EXPECT_EQ(w->levelId, 1) << "the level won, not the next one";
    EXPECT_EQ(w->awardDiamonds, 30u);
    EXPECT_EQ(diamonds(), 130u);
    EXPECT_EQ(w->diamonCount.ToString(), "100");

    EXPECT_EQ(page(*w, "state"), 0);
    EXPECT_EQ(page(*w, "ad"), 1) << "a video is ready";
    EXPECT_EQ(textOf(*w, "btnGet"), "x30");
    EXPECT_EQ(textOf(*w, "btnGet/add"),
              fmt::format(fmt::runtime(GameStrings::Get("fmtBattleSuccTankAward")), 10));
    // Three times 30: the total with the video, not an addition to the 30 already paid.
    EXPECT_EQ(textOf(*w, "btnPlay"), "x90");
    EXPECT_EQ(textOf(*w, "diam"), "x30");
    const uikit::UiObject* diam = w->GetChild("diam");
    ASSERT_NE(diam, nullptr);
    EXPECT_GT(diam->width(), 0.0f);
    EXPECT_NEAR(diam->x() + diam->width() * 0.5f, w->win->width() * 0.5f, 0.5f) << "centred in the window";
}

TEST_F(BattleResultSuccWinTest, WithoutAVideoTheGetButtonAloneStands) {
    ads({});
    BattleResultSuccWin* w = open();
    runSeconds(0.5);
    EXPECT_EQ(page(*w, "ad"), 0);
    EXPECT_FALSE(shown(*w, "btnPlay"));
    EXPECT_TRUE(shown(*w, "btnGet"));
}

TEST_F(BattleResultSuccWinTest, GetOpensTheCongratulationOnceAndItLeadsBackToTheMainScene) {
    ads({"level_win_mfzs", "level_win", "yuans"});
    BattleResultSuccWin* w = open(100);
    runSeconds(3.5); // past the opening animation and the interstitial
    clearLog();
    uikit::UiObject* get = w->GetChild("btnGet");
    ASSERT_NE(get, nullptr);
    tapOn(*get);
    w->GetChild("btnGet")->performClick(); // a second tap before anything moved
    EXPECT_EQ(openedCount<CongratulationWin>(), 1);
    EXPECT_EQ(adCalls("CloseAd"), (Strings{"CloseAd level_win", "CloseAd yuans"}));
    EXPECT_EQ(page(*w, "state"), 1);
    auto* congratulation = lastOpened<CongratulationWin>();
    ASSERT_NE(congratulation, nullptr);
    EXPECT_EQ(congratulation->amount, 30u);
    EXPECT_TRUE(congratulation->setAmountShow);
    EXPECT_EQ(congratulation->amoutShow.ToString(), "100") << "counts up from the balance before";
    EXPECT_EQ(diamonds(), 130u) << "granted once, when the window opened";

    ASSERT_TRUE(congratulation->callback);
    // Calling the callback by hand stands in for the congratulation window ending. It closes the
    // battle HUD and asks for the main scene once; the balance stays at 130, as the callback pays
    // nothing itself.
    congratulation->callback(CongratulationItemType::DIAMOND, 30);
    EXPECT_EQ(BattleUI::inst(), nullptr);
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_TRUE(runUntilMainScene());
    EXPECT_EQ(diamonds(), 130u);
}

TEST_F(BattleResultSuccWinTest, AWatchedVideoTriplesTheAward) {
    // The second argument says whether the video is watched to its end, the third how long it
    // lasts: 1.0 second here, so nothing has opened right after the tap and the 1.2 seconds below
    // are enough.
    ads({"level_win_mfzs"}, true, 1.0);
    BattleResultSuccWin* w = open(100);
    runSeconds(0.5);
    tapChild(*w, "btnPlay");
    EXPECT_EQ(openedCount<CongratulationWin>(), 0) << "not before the video ends";
    runSeconds(1.2);
    ASSERT_EQ(openedCount<CongratulationWin>(), 1);
    auto* congratulation = lastOpened<CongratulationWin>();
    ASSERT_NE(congratulation, nullptr);
    EXPECT_EQ(congratulation->amount, 90u);
    EXPECT_EQ(congratulation->amoutShow.ToString(), "100");
    // 100 + 30 at the opening + 60 after the video = 190. Paying the full 90 on top of the first
    // 30 would give 220.
    EXPECT_EQ(diamonds(), 190u) << "90 in all";
    EXPECT_EQ(page(*w, "state"), 1);
    w->GetChild("btnGet")->performClick(); // the get button under it starts nothing more
    EXPECT_EQ(openedCount<CongratulationWin>(), 1);
    EXPECT_EQ(diamonds(), 190u);
}

TEST_F(BattleResultSuccWinTest, AVideoNotWatchedToTheEndGrantsNothingMore) {
    ads({"level_win_mfzs"}, false, 1.0);
    BattleResultSuccWin* w = open(100);
    runSeconds(0.5);
    tapChild(*w, "btnPlay");
    // Half a second beyond the video's length, so a missing congratulation can't be put down to a
    // video still running. The page stays 0, where a taken award would have turned it to 1.
    runSeconds(1.5);
    EXPECT_EQ(openedCount<CongratulationWin>(), 0);
    EXPECT_EQ(diamonds(), 130u);
    EXPECT_EQ(page(*w, "state"), 0);
}

TEST_F(BattleResultSuccWinTest,
       TheInterstitialIsHeldBackWhenTheCashWindowAskedAndWhereTheLevelDoesNotAllowIt) {
    // The two flags act at different points: openInLevel decides whether adPlaque is created at
    // all, skipPlaqueAD only whether the created one is opened. The second row therefore expects
    // an ad object but no OpenAd.
    struct Case {
        const char* what;
        bool skipPlaqueAD, openInLevel;
        Strings opened;
    };
    const Case cases[] = {
        {"shown", false, true, {"OpenAd level_win"}},
        {"held back by the cash window", true, true, {}},
        {"not allowed in the level", false, false, {}},
    };
    won();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ads({"level_win", "yuans"}, true, 1.0, c.openInLevel);
        clearLog();
        auto* w = new BattleResultSuccWin(c.skipPlaqueAD);
        EXPECT_EQ(adCalls("OpenAd"), c.opened);
        EXPECT_EQ(w->adPlaque != nullptr, c.openInLevel) << "created where the level allows it";
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(BattleResultSuccWinTest, AFortressDueToBeAnnouncedOpensOverItAndKeepsItsAdsClosed) {
    ads({"level_win", "yuans"});
    battle();
    PlayerData::me().finishChapter = 2; // this level is the third: fortress 2 opens
    clearLog();
    auto* w = new BattleResultSuccWin(false);
    auto* announced = lastOpened<NewLvChengWin>();
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->info.id, 2);
    EXPECT_TRUE(PlayerLvCheng::inst().GetInfo(2)->haveGiveTip);
    EXPECT_EQ(PlayerLvCheng::inst().GetTipUnlock(), nullptr) << "announced once";
    // Without a filter the log also proves the order: the interstitial is opened first, and both
    // ads are closed after it as the fortress window comes up.
    EXPECT_EQ(adCalls(), (Strings{"OpenAd level_win", "CloseAd level_win", "CloseAd yuans"}));
    runSeconds(0.6);
    EXPECT_EQ(adCalls("NativeADAdapter"), Strings{}) << "not over the fortress window";
    EXPECT_EQ(w->adYuanSheng, nullptr);
}

} // namespace
} // namespace Tankorb
