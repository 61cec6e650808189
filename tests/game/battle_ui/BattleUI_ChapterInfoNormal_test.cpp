// The chapters of a normal level: the level's plan, else one random chapter of each difficulty
// in order, and what the level's run does chapter by chapter.
#include "game/battle_ui/BattleUI_ChapterInfoNormal.h"

#include "game/config/DataConfig.h"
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
        const nlohmann::json tables = {
            {"chapters", chapters},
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
