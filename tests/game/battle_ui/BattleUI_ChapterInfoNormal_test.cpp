// The chapters of a normal level: the level's plan, else one random chapter of each difficulty
// in order, and what the level's run does chapter by chapter.
#include "game/battle_ui/BattleUI_ChapterInfoNormal.h"

#include "game/battle_ui/BattleUI_ChapterState.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "support/BattleHudFixture.h"
#include "support/EngineFixture.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class BattleUIChapterChoiceNormalTest : public testsupport::EngineFixture {
protected:
    // Loads a configuration whose chapters have the given difficulties (chapter i + 1 has
    // hards[i]) and whose level 1 has the plan 7, 6, 5, 4, 3.
    void loadTables(const std::vector<int>& hards) {
        nlohmann::json chapters = nlohmann::json::array();
        for (size_t i = 0; i < hards.size(); ++i)
            chapters.push_back({{"id", static_cast<int>(i) + 1},
                                {"fire_count", 3},
                                {"instance_positon", 1},
                                {"hard_level", hards[i]}});
        const nlohmann::json tables = {{"chapters", chapters},
                                       {"fixed_chapters",
                                        {{{"ver", DataConfig::chapterConfigVer},
                                          {"level", 1},
                                          {"chapterId1", 7},
                                          {"chapterId2", 6},
                                          {"chapterId3", 5},
                                          {"chapterId4", 4},
                                          {"chapterId5", 3}}}},
                                       {"endless", {{{"score", 5}, {"award_diamond", 20}}}}};
        const auto error = DataConfig::LoadConfigsFromText(tables.dump(), "test tables");
        ASSERT_FALSE(error) << error->message;
        hard_ = hards;
    }
    [[nodiscard]] int hardOf(int id) const { return hard_.at(static_cast<size_t>(id - 1)); }

    std::vector<int> hard_;
};

TEST_F(BattleUIChapterChoiceNormalTest, ALevelWithAPlanPlaysItsPlan) {
    loadTables({1, 1, 2, 2, 3, 3, 4, 4, 5, 5});
    EXPECT_EQ(BattleUI_ChapterInfoNormal::ChooseChapters(1), (std::vector<int>{7, 6, 5, 4, 3}));
}

TEST_F(BattleUIChapterChoiceNormalTest, ALevelWithoutAPlanTakesOneChapterOfEachDifficultyInOrder) {
    loadTables({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 1, 2, 3, 4, 5});
    std::map<int, std::set<int>> seen; // difficulty -> chapters drawn for it
    for (int run = 0; run < 60; ++run) {
        const std::vector<int> ids = BattleUI_ChapterInfoNormal::ChooseChapters(2);
        ASSERT_EQ(ids.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(hardOf(ids[static_cast<size_t>(i)]), i + 1) << "position " << i;
            seen[i + 1].insert(ids[static_cast<size_t>(i)]);
        }
    }
    // Every chapter of a difficulty gets its turn.
    for (int hard = 1; hard <= 5; ++hard)
        EXPECT_EQ(seen[hard].size(), 3u) << hard;
}

TEST_F(BattleUIChapterChoiceNormalTest, ADifficultyWithoutChaptersTakesAnyChapterOfTheTable) {
    loadTables({1, 2, 3, 1, 2, 3}); // nothing of difficulty 4 or 5
    std::set<int> fallback;
    for (int run = 0; run < 60; ++run) {
        const std::vector<int> ids = BattleUI_ChapterInfoNormal::ChooseChapters(2);
        ASSERT_EQ(ids.size(), 5u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hardOf(ids[static_cast<size_t>(i)]), i + 1);
        for (int i = 3; i < 5; ++i) {
            EXPECT_GE(ids[static_cast<size_t>(i)], 1);
            EXPECT_LE(ids[static_cast<size_t>(i)], 6);
            fallback.insert(ids[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(fallback.size(), 6u); // uniform over 1..6
}

} // namespace
} // namespace Tankorb

namespace Tankorb {
namespace {

// A normal level played through its HUD: the real level plan, the real windows.
class BattleUIChapterInfoNormalTest : public testsupport::BattleHudFixture {
protected:
    [[nodiscard]] static BattleUI_ChapterInfoNormal& sequencer() {
        return *dynamic_cast<BattleUI_ChapterInfoNormal*>(BattleUI::inst()->chapterInfo);
    }
    [[nodiscard]] static std::vector<BattleUI_ChapterState::State> markers() {
        std::vector<BattleUI_ChapterState::State> states;
        for (BattleUI_ChapterState* m : sequencer().chapterStates)
            states.push_back(m->state());
        return states;
    }
    // Wins the current chapter and waits for its encouragement to come and go.
    void winChapter() {
        const int clears = eventCount("CHAPTER_CLEAR");
        ctrl().doChapterSucc();
        ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_CLEAR") > clears; }, 2.0));
        runFrames(1);
        EXPECT_TRUE(windowShown("BattleResultGuliWinUI"));
        ASSERT_TRUE(runUntil([] { return !windowShown("BattleResultGuliWinUI"); }, 2.5));
        runFrames(1);
    }
};

TEST_F(BattleUIChapterInfoNormalTest, ALevelRunsItsFiveChaptersWithTheirWindowsInOrder) {
    using S = BattleUI_ChapterState::State;
    PlayerData::me().finishChapter = 0; // level 1: tanks 2 and 3 unlock after its chapters 3 and 5
    PlayerData::me().unlockTankId = 1;
    openHud(BattleCtrl::MODE_NORMAL);
    const std::vector<int> plan = DataConfig::GetFixedChapterIds(1);
    ASSERT_EQ(plan.size(), 5u);
    EXPECT_EQ(hudChild("chapterInfo/chapter")->text(), "1");
    EXPECT_EQ(hudChild("chapterInfo/chapter2")->text(), "2");
    for (int sub = 1; sub <= 5; ++sub) {
        SCOPED_TRACE(sub);
        ASSERT_EQ(ctrl().subLevelId(), sub);
        EXPECT_EQ(ctrl().chapterId(), plan[static_cast<size_t>(sub - 1)]);
        if (sub == 5) {
            // The last chapter opens with its intro, whose picture lands on the fifth marker.
            EXPECT_TRUE(windowShown("BattleLastChapterWinUI"));
            ASSERT_TRUE(runUntil([] { return !windowShown("BattleLastChapterWinUI"); }, 5.0));
        }
        std::vector<S> expected(5, S::ToDo);
        for (int i = 0; i < sub - 1; ++i)
            expected[static_cast<size_t>(i)] = S::Done;
        expected[static_cast<size_t>(sub - 1)] = S::Doing;
        EXPECT_EQ(markers(), expected);

        winChapter();
        EXPECT_EQ(sequencer().chapterStates[static_cast<size_t>(sub - 1)]->state(), S::Done);
        if (sub == 3 || sub == 5) {
            const int tank = sub == 3 ? 2 : 3;
            EXPECT_TRUE(windowShown("NewTankWinUI"));
            EXPECT_EQ(PlayerData::me().unlockTankId, tank);
            EXPECT_EQ(PlayerData::me().usingTankId(), tank);
            EXPECT_EQ(ctrl().usingTankId(), 1) << "the battle keeps the tank it began with";
            EXPECT_EQ(hudEventCount("PLAYER_UNLOCK_TANK"), sub == 3 ? 1 : 2);
            // Nothing goes on while the new tank is shown.
            runSeconds(1.0);
            EXPECT_EQ(ctrl().subLevelId(), sub);
            uikit::UiObject* ok = windowChild("NewTankWinUI", "win/btnOK");
            ASSERT_NE(ok, nullptr);
            touch(screenCentreOf(*ok));
            ASSERT_TRUE(runUntil([] { return !windowShown("NewTankWinUI"); }, 5.0));
            runFrames(1);
        }
        if (sub < 5) {
            ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == sub + 1; }, 2.0));
        }
    }
    // The run is over: the rack is emptied and the success window shows.
    EXPECT_TRUE(windowShown("BattleResultSuccWinUI"));
    EXPECT_TRUE(ctrl().transJiazi()->children().empty());
    EXPECT_EQ(ctrl().subLevelId(), 5);
}

TEST_F(BattleUIChapterInfoNormalTest, EveryFailureOffersARelive) {
    openHud(BattleCtrl::MODE_NORMAL);
    // Ads are off in the fixture, so the relive video is always there and "watched" at once.
    for (int relive = 1; relive <= 3; ++relive) {
        SCOPED_TRACE(relive);
        ctrl().onChapterFail();
        runFrames(1);
        ASSERT_TRUE(windowShown("BattleResultFuhuoWinUI"));
        uikit::UiObject* play = windowChild("BattleResultFuhuoWinUI", "win/btnPlay");
        ASSERT_NE(play, nullptr);
        runSeconds(0.5); // past the opening animation
        touch(screenCentreOf(*play));
        ASSERT_TRUE(runUntil([] { return !windowShown("BattleResultFuhuoWinUI"); }, 1.0));
        EXPECT_EQ(ctrl().reliveCount(), relive);
    }
    // Giving up leads to the failure window.
    ctrl().onChapterFail();
    runFrames(1);
    ASSERT_TRUE(windowShown("BattleResultFuhuoWinUI"));
    runSeconds(0.5);
    touch(screenCentreOf(*windowChild("BattleResultFuhuoWinUI", "win/btnGo")));
    runFrames(2);
    EXPECT_FALSE(windowShown("BattleResultFuhuoWinUI"));
    EXPECT_TRUE(windowShown("BattleResultFailWinUI"));
}

TEST_F(BattleUIChapterInfoNormalTest, TheDeveloperSwitchLoadsItsChapterInEveryPlace) {
    addChapter(
        901, 4, 1,
        chapterTemplate({platformNode("deck", {1.4f, 0.1f, 0.4f}, {0, 0.05f, 0}),
                         goalNode("wood", "kwib_goal_wood", {0.12f, 0.12f, 0.12f}, {0.5f, 0.16f, 0})}));
    BattleUI_ChapterInfo::forceChapterId = 901;
    openHud(BattleCtrl::MODE_NORMAL);
    EXPECT_EQ(ctrl().chapterId(), 901);
    EXPECT_EQ(ctrl().subLevelId(), 1);
    winChapter();
    ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == 2; }, 2.0));
    EXPECT_EQ(ctrl().chapterId(), 901);
    BattleUI_ChapterInfo::forceChapterId = 0;
}

TEST_F(BattleUIChapterInfoNormalTest, WindowsThatCloseAfterTheBattleWasLeftDoNothing) {
    openHud(BattleCtrl::MODE_NORMAL);
    const int loads = eventCount("CHAPTER_LOADED");
    ctrl().doChapterSucc();
    ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_CLEAR") > 0; }, 2.0));
    runFrames(1);
    ASSERT_TRUE(windowShown("BattleResultGuliWinUI"));
    BattleUI::Close(); // the player left through the pause window meanwhile
    clearLog();
    runSeconds(2.0);
    EXPECT_FALSE(windowShown("BattleResultGuliWinUI"));
    EXPECT_EQ(eventCount("CHAPTER_LOADED"), loads);
    EXPECT_TRUE(logged("提前退出场景。"));
}

} // namespace
} // namespace Tankorb
