// The chapters of an endless run: each drawn from the difficulty set of the run's length.
#include "game/battle_ui/BattleUI_ChapterInfoEndless.h"

#include "game/config/DataConfig.h"
#include "game/player/PlayerModeEndless.h"
#include "support/BattleHudFixture.h"
#include "support/EngineFixture.h"
#include "uikit/UiProgressBar.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace Tankorb {
namespace {

// The pairs 9 and 10, 19 and 20, 29 and 30 stand on either side of each change of set. The
// argument counts the chapters already in the run, so 0 asks for the first one, and 200 shows that
// the last set stays for good.
TEST(BattleUIDifficultySetTest, TheSetGrowsWithTheRun) {
    struct Case {
        size_t chapters;
        std::vector<int> set;
    };
    for (const Case& c : {Case{0, {1}}, Case{9, {1}}, Case{10, {2}}, Case{19, {2}}, Case{20, {3}},
                          Case{29, {3}}, Case{30, {4, 5}}, Case{31, {4, 5}}, Case{200, {4, 5}}})
        EXPECT_EQ(BattleUI_ChapterInfoEndless::DifficultySet(c.chapters), c.set) << c.chapters;
}

class BattleUIChapterChoiceEndlessTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Three chapters of each difficulty: id = 10 x difficulty + 1..3.
        nlohmann::json chapters = nlohmann::json::array();
        // The ids run 11 to 13, 21 to 23 and so on up to 51 to 53, so dividing an id by 10 gives
        // its difficulty back. This holds only while k stays below 10.
        for (int hard = 1; hard <= 5; ++hard)
            for (int k = 1; k <= 3; ++k)
                chapters.push_back({{"id", 10 * hard + k},
                                    {"fire_count", 3},
                                    {"instance_positon", 1},
                                    {"hard_level", hard}});
        const nlohmann::json tables = {{"chapters", chapters},
                                       {"endless", {{{"score", 5}, {"award_diamond", 20}}}}};
        // A failed ASSERT in SetUp keeps the test body from running, so no test draws from a table
        // that did not load.
        const auto error = DataConfig::LoadConfigsFromText(tables.dump(), "test tables");
        ASSERT_FALSE(error) << error->message;
    }
};

TEST_F(BattleUIChapterChoiceEndlessTest, EachNextChapterComesFromTheSetOfTheRunsLength) {
    // No battle and no panel: the sequencer only draws (and logs that there is nothing to load).
    BattleUI_ChapterInfoEndless run(nullptr);
    // Only 59 calls for 60 chapters: the constructor has already drawn the first.
    for (int i = 1; i < 60; ++i)
        run.loadChapter();
    ASSERT_EQ(run.chapterIds.size(), 60u);
    std::map<int, std::set<int>> drawnOfHard;
    for (size_t i = 0; i < run.chapterIds.size(); ++i) {
        const int hard = run.chapterIds[i] / 10;
        // The index of a chapter equals the number drawn before it, which is what the set depends
        // on. Index 9, the tenth chapter, still draws from {1}; index 10 draws from {2}.
        const std::vector<int> set = BattleUI_ChapterInfoEndless::DifficultySet(i);
        EXPECT_NE(std::find(set.begin(), set.end(), hard), set.end())
            << "chapter " << i + 1 << ": " << run.chapterIds[i];
        drawnOfHard[hard].insert(run.chapterIds[i]);
    }
    // From 31 on both 4 and 5 come up; repeats are allowed, so ten draws of three chapters repeat.
    EXPECT_FALSE(drawnOfHard[4].empty());
    EXPECT_FALSE(drawnOfHard[5].empty());
    // An upper bound only, as ten random draws may also miss one of the three ids.
    EXPECT_LE(drawnOfHard[1].size(), 3u);
}

} // namespace
} // namespace Tankorb

namespace Tankorb {
namespace {

// An endless run played through its HUD.
class BattleUIChapterInfoEndlessTest : public testsupport::BattleHudFixture {
protected:
    // Valid only while a HUD opened in MODE_ENDLESS is up: for another kind of sequencer the cast
    // gives null, and the result is dereferenced here.
    [[nodiscard]] static BattleUI_ChapterInfoEndless& sequencer() {
        return *dynamic_cast<BattleUI_ChapterInfoEndless*>(BattleUI::inst()->chapterInfo);
    }
    void winChapter() {
        // The events of earlier chapters are still counted, so the wait compares with the count
        // taken before the win. Waiting for a count above 0 would end at once from the second
        // chapter on.
        const int clears = eventCount("CHAPTER_CLEAR");
        ctrl().doChapterSucc();
        ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_CLEAR") > clears; }, 2.0));
        runFrames(1);
        EXPECT_TRUE(windowShown("BattleResultGuliWinUI"));
        // Nothing is touched here: the window has to close by itself within the limit.
        ASSERT_TRUE(runUntil([] { return !windowShown("BattleResultGuliWinUI"); }, 2.5));
        runFrames(1);
    }
    void relive() {
        runFrames(1);
        ASSERT_TRUE(windowShown("BattleResultFuhuoWinUI"));
        // The window gets half a second to finish opening before its button is located and
        // touched.
        runSeconds(0.5);
        touch(screenCentreOf(*windowChild("BattleResultFuhuoWinUI", "win/btnPlay")));
        ASSERT_TRUE(runUntil([] { return !windowShown("BattleResultFuhuoWinUI"); }, 1.0));
    }
};

TEST_F(BattleUIChapterInfoEndlessTest, ClearedChaptersRaiseTheScoreAndTheRunGoesOn) {
    // Set before the HUD opens, because both score labels must show this record from the start.
    PlayerModeEndless::inst().set_chapterScore(2);
    openHud(BattleCtrl::MODE_ENDLESS);
    EXPECT_EQ(hudChild("chapterInfoEndless/currScore")->text(), "2");
    EXPECT_EQ(hudChild("chapterInfoEndless/newScore")->text(), "2");
    EXPECT_FALSE(hudChild("chapterInfoEndless/cashPoint")->visible()) << "the cash layer is off";
    EXPECT_FLOAT_EQ(hudChild("chapterInfoEndless/flag")->alpha(), 1.0f);
    auto* progress = hudChild("chapterInfoEndless/progress")->as<uikit::UiProgressBar>();
    EXPECT_FLOAT_EQ(progress->ratio(), 0.0f);
    struct Step {
        float progress;
        bool isNew;
        const char* score;
    };
    // With a record of 2, one clearing fills half the bar (1 / 2) and the second fills it. The
    // third and fourth pass the record: the bar stays at 1, isNew switches on and the score
    // follows the run, 3 and then 4.
    const std::vector<Step> steps{
        {0.5f, false, "2"}, {1.0f, false, "2"}, {1.0f, true, "3"}, {1.0f, true, "4"}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Read before the win, while the controller still holds the chapter being played.
        const int hard = DataConfig::GetChapter(ctrl().chapterId())->hard_level;
        EXPECT_EQ(hard, 1) << "the first ten chapters are of difficulty 1";
        winChapter();
        EXPECT_EQ(sequencer().currChapterIndex, static_cast<int>(i) + 1);
        EXPECT_FLOAT_EQ(progress->ratio(), steps[i].progress);
        EXPECT_EQ(controllerOf("chapterInfoEndless", "isNew")->selectedIndex(), steps[i].isNew ? 1 : 0);
        EXPECT_EQ(hudChild("chapterInfoEndless/currScore")->text(), steps[i].score);
        // The run is recorded after every clearing.
        EXPECT_EQ(PlayerModeEndless::inst().chapterScore(), std::max(2, static_cast<int>(i) + 1));
        // Sub-levels count from 1, so after the first clearing (i = 0) the run must reach
        // sub-level 2. Without this wait the next round could win the same chapter again.
        ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == static_cast<int>(i) + 2; }, 2.0));
    }
    // Four cleared chapters and the fifth, already loaded.
    EXPECT_EQ(sequencer().chapterIds.size(), 5u);
}

TEST_F(BattleUIChapterInfoEndlessTest, OnlyTheFirstFailureOfARunOffersARelive) {
    openHud(BattleCtrl::MODE_ENDLESS);
    // Five chapters: a run that earns a reward, so its result window stays.
    for (int i = 1; i <= 5; ++i) {
        winChapter();
        ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == i + 1; }, 2.0));
    }
    ctrl().onChapterFail();
    relive();
    EXPECT_EQ(sequencer().fuhuoCount, 1);
    // The relive is used up, so this failure must lead to the result window within one frame.
    ctrl().onChapterFail();
    runFrames(1);
    EXPECT_FALSE(windowShown("BattleResultFuhuoWinUI"));
    EXPECT_TRUE(windowShown("BattleResultModeEndlessWinUI"));
}

} // namespace
} // namespace Tankorb
