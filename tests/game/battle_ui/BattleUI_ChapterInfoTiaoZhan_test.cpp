// The chapters of a challenge run: 20 different chapters of difficulty 5.
#include "game/battle_ui/BattleUI_ChapterInfoTiaoZhan.h"

#include "engine/scene/GameObject.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "support/BattleHudFixture.h"
#include "support/EngineFixture.h"
#include "uikit/UiGraph.h"
#include "uikit/UiProgressBar.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace Tankorb {
namespace {

class BattleUIChapterChoiceTiaoZhanTest : public testsupport::EngineFixture {
protected:
    // `hardFive` chapters of difficulty 5 (ids 101..), among others of difficulty 1 to 4.
    void loadTables(int hardFive) {
        nlohmann::json chapters = nlohmann::json::array();
        // 1 + i % 4 gives 2, 3, 4, 1 and repeats, so the twelve chapters hold three of each
        // difficulty from 1 to 4 and none of 5.
        for (int i = 1; i <= 12; ++i)
            chapters.push_back(
                {{"id", i}, {"fire_count", 3}, {"instance_positon", 1}, {"hard_level", 1 + i % 4}});
        // Difficulty 5 starts at id 101, so the id alone tells whether a drawn chapter belongs to
        // it.
        for (int i = 0; i < hardFive; ++i)
            chapters.push_back(
                {{"id", 101 + i}, {"fire_count", 3}, {"instance_positon", 2}, {"hard_level", 5}});
        const nlohmann::json tables = {{"chapters", chapters},
                                       {"endless", {{{"score", 5}, {"award_diamond", 20}}}}};
        const auto error = DataConfig::LoadConfigsFromText(tables.dump(), "test tables");
        ASSERT_FALSE(error) << error->message;
    }
};

TEST_F(BattleUIChapterChoiceTiaoZhanTest, ARunDrawsTwentyDistinctChaptersOfDifficultyFive) {
    // 26 is more than a run takes: each run leaves six out, so both the choice and the order can
    // vary.
    loadTables(26);
    std::set<int> everDrawn;
    std::set<int> firsts;
    for (int run = 0; run < 40; ++run) {
        const std::vector<int> ids = BattleUI_ChapterInfoTiaoZhan::ChooseChapters();
        ASSERT_EQ(ids.size(), static_cast<size_t>(BattleUI_ChapterInfoTiaoZhan::CHAPTER_TOTAL));
        // The set drops repeats, so equal sizes mean that no id came twice.
        const std::set<int> distinct(ids.begin(), ids.end());
        EXPECT_EQ(distinct.size(), ids.size()) << "no chapter twice in a run";
        for (int id : ids) {
            EXPECT_GE(id, 101);
            EXPECT_LE(id, 126);
        }
        everDrawn.insert(distinct.begin(), distinct.end());
        firsts.insert(ids.front());
    }
    EXPECT_EQ(everDrawn.size(), 26u); // none is left out for good
    // Twenty of 26 ids kept in table order could begin no later than 107, which allows seven
    // different first chapters at most. More than ten therefore needs a shuffled order.
    EXPECT_GT(firsts.size(), 10u);    // the order is drawn too
}

TEST_F(BattleUIChapterChoiceTiaoZhanTest, ATableWithTooFewTakesAllItHas) {
    loadTables(7);
    const std::vector<int> ids = BattleUI_ChapterInfoTiaoZhan::ChooseChapters();
    // Both counts are needed: seven different ids in a list of seven means that each came once and
    // that nothing was repeated to reach twenty.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 7u);
    EXPECT_EQ(ids.size(), 7u);
}

} // namespace
} // namespace Tankorb

namespace Tankorb {
namespace {

// A challenge run played through its HUD.
class BattleUIChapterInfoTiaoZhanTest : public testsupport::BattleHudFixture {
protected:
    // Needs a HUD opened in MODE_TIAOZHAN, since the cast gives null for any other sequencer.
    [[nodiscard]] static BattleUI_ChapterInfoTiaoZhan& sequencer() {
        return *dynamic_cast<BattleUI_ChapterInfoTiaoZhan*>(BattleUI::inst()->chapterInfo);
    }
    // Returns one frame after the clearing and does not wait for a window to close. Callers that
    // go on playing must wait for the next sub-level themselves; the test of the last chapter
    // relies on the window still being up.
    void clear() {
        const int clears = eventCount("CHAPTER_CLEAR");
        ctrl().doChapterSucc();
        ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_CLEAR") > clears; }, 2.0));
        runFrames(1);
    }
};

TEST_F(BattleUIChapterInfoTiaoZhanTest, TheRunPlaysItsTwentyChaptersInOrder) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    // A copy taken before the first win, so the chapters played later are compared with the plan
    // the run began with.
    const std::vector<int> ids = sequencer().chapterIds;
    ASSERT_EQ(ids.size(), 20u);
    auto* progress = hudChild("chapterInfoTZ/progress")->as<uikit::UiProgressBar>();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ctrl().chapterId(), ids[static_cast<size_t>(i)]);
        EXPECT_EQ(DataConfig::GetChapter(ctrl().chapterId())->hard_level, 5);
        clear();
        // Each clearing adds a twentieth: 0.05, 0.10, then 0.15.
        EXPECT_FLOAT_EQ(progress->ratio(), (i + 1) / 20.0f);
        // The list counts from 0 and sub-levels from 1: once ids[0] is cleared, sub-level 2 must
        // load ids[1].
        ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == i + 2; }, 3.0));
    }
}

TEST_F(BattleUIChapterInfoTiaoZhanTest, TheTwentiethClearingEndsTheRunWithTheFinishingEffect) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    // Moves the count without playing: the loaded chapter is still the run's first, but its
    // clearing brings the index to 20 and the bar to 20 / 20.
    sequencer().currChapterIndex = 19; // nineteen cleared before
    clear();
    runFrames(2);
    auto* graph = hudChild("chapterInfoTZ/effect")->as<uikit::UiGraph>();
    // Stops the test on null, as the next line reads the object's name.
    ASSERT_NE(graph->heldObject(), nullptr);
    EXPECT_EQ(graph->heldObject()->name(), "Effect_tankAtBirth");
    EXPECT_EQ(GameCtrl::audioClips.count("Sound_tankAtBirth"), 1u);
    EXPECT_FLOAT_EQ(hudChild("chapterInfoTZ/progress")->as<uikit::UiProgressBar>()->ratio(), 1.0f);
    EXPECT_TRUE(windowShown("BattleResultGuliWinUI"));
    // The encouragement comes first, and the result window must not open beside it; the wait below
    // gives it time to follow.
    EXPECT_FALSE(windowShown("BattleResultModeTiaoZhanWinUI"));
    ASSERT_TRUE(runUntil([] { return windowShown("BattleResultModeTiaoZhanWinUI"); }, 2.5));
    EXPECT_TRUE(ctrl().transJiazi()->children().empty());
    EXPECT_EQ(PlayerModeTiaoZhan::inst().chapterScore(), 20); // the result window recorded 20
}

TEST_F(BattleUIChapterInfoTiaoZhanTest, AFailureAfterTheReliveGoesStraightToTheResult) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    // One clearing first, so that the score recorded at the end is 1 and differs from that of an
    // empty run.
    clear();
    ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == 2; }, 3.0));
    ctrl().onChapterFail();
    runFrames(1);
    ASSERT_TRUE(windowShown("BattleResultFuhuoWinUI"));
    runSeconds(0.5);
    touch(screenCentreOf(*windowChild("BattleResultFuhuoWinUI", "win/btnPlay")));
    ASSERT_TRUE(runUntil([] { return !windowShown("BattleResultFuhuoWinUI"); }, 1.0));
    // The same chapter fails again after the relive. It was never cleared, so it adds nothing to
    // the score.
    ctrl().onChapterFail();
    runFrames(1);
    EXPECT_FALSE(windowShown("BattleResultFuhuoWinUI"));
    ASSERT_TRUE(windowShown("BattleResultModeTiaoZhanWinUI"));
    EXPECT_EQ(PlayerModeTiaoZhan::inst().chapterScore(), 1); // the chapters cleared so far
}

} // namespace
} // namespace Tankorb
