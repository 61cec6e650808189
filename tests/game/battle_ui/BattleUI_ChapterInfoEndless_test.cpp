// The chapters of an endless run: each drawn from the difficulty set of the run's length.
#include "game/battle_ui/BattleUI_ChapterInfoEndless.h"

#include "game/config/DataConfig.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace Tankorb {
namespace {

TEST(BattleUIDifficultySetTest, TheSetGrowsWithTheRun) {
    struct Case {
        size_t chapters;
        std::vector<int> set;
    };
    for (const Case& c : {Case{0, {1}}, Case{9, {1}}, Case{10, {2}}, Case{19, {2}}, Case{20, {3}}, Case{29, {3}},
                          Case{30, {4, 5}}, Case{31, {4, 5}}, Case{200, {4, 5}}})
        EXPECT_EQ(BattleUI_ChapterInfoEndless::DifficultySet(c.chapters), c.set) << c.chapters;
}

class BattleUIChapterChoiceEndlessTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Three chapters of each difficulty: id = 10 x difficulty + 1..3.
        nlohmann::json chapters = nlohmann::json::array();
        for (int hard = 1; hard <= 5; ++hard)
            for (int k = 1; k <= 3; ++k)
                chapters.push_back(
                    {{"id", 10 * hard + k}, {"fire_count", 3}, {"instance_positon", 1}, {"hard_level", hard}});
        const nlohmann::json tables = {{"chapters", chapters}, {"endless", {{{"score", 5}, {"award_diamond", 20}}}}};
        const auto error = DataConfig::LoadConfigsFromText(tables.dump(), "test tables");
        ASSERT_FALSE(error) << error->message;
    }
};

TEST_F(BattleUIChapterChoiceEndlessTest, EachNextChapterComesFromTheSetOfTheRunsLength) {
    // No battle and no panel: the sequencer only draws (and logs that there is nothing to load).
    BattleUI_ChapterInfoEndless run(nullptr);
    for (int i = 1; i < 60; ++i)
        run.loadChapter();
    ASSERT_EQ(run.chapterIds.size(), 60u);
    std::map<int, std::set<int>> drawnOfHard;
    for (size_t i = 0; i < run.chapterIds.size(); ++i) {
        const int hard = run.chapterIds[i] / 10;
        const std::vector<int> set = BattleUI_ChapterInfoEndless::DifficultySet(i);
        EXPECT_NE(std::find(set.begin(), set.end(), hard), set.end()) << "chapter " << i + 1 << ": " << run.chapterIds[i];
        drawnOfHard[hard].insert(run.chapterIds[i]);
    }
    // From 31 on both 4 and 5 come up; repeats are allowed, so ten draws of three chapters repeat.
    EXPECT_FALSE(drawnOfHard[4].empty());
    EXPECT_FALSE(drawnOfHard[5].empty());
    EXPECT_LE(drawnOfHard[1].size(), 3u);
}

} // namespace
} // namespace Tankorb
