// The chapters of a challenge run: 20 different chapters of difficulty 5.
#include "game/battle_ui/BattleUI_ChapterInfoTiaoZhan.h"

#include "game/config/DataConfig.h"
#include "support/EngineFixture.h"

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
        for (int i = 1; i <= 12; ++i)
            chapters.push_back({{"id", i}, {"fire_count", 3}, {"instance_positon", 1}, {"hard_level", 1 + i % 4}});
        for (int i = 0; i < hardFive; ++i)
            chapters.push_back({{"id", 101 + i}, {"fire_count", 3}, {"instance_positon", 2}, {"hard_level", 5}});
        const nlohmann::json tables = {{"chapters", chapters}, {"endless", {{{"score", 5}, {"award_diamond", 20}}}}};
        const auto error = DataConfig::LoadConfigsFromText(tables.dump(), "test tables");
        ASSERT_FALSE(error) << error->message;
    }
};

TEST_F(BattleUIChapterChoiceTiaoZhanTest, ARunDrawsTwentyDistinctChaptersOfDifficultyFive) {
    loadTables(26);
    std::set<int> everDrawn;
    std::set<int> firsts;
    for (int run = 0; run < 40; ++run) {
        const std::vector<int> ids = BattleUI_ChapterInfoTiaoZhan::ChooseChapters();
        ASSERT_EQ(ids.size(), static_cast<size_t>(BattleUI_ChapterInfoTiaoZhan::CHAPTER_TOTAL));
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
    EXPECT_GT(firsts.size(), 10u);    // the order is drawn too
}

TEST_F(BattleUIChapterChoiceTiaoZhanTest, ATableWithTooFewTakesAllItHas) {
    loadTables(7);
    const std::vector<int> ids = BattleUI_ChapterInfoTiaoZhan::ChooseChapters();
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 7u);
    EXPECT_EQ(ids.size(), 7u);
}

} // namespace
} // namespace Tankorb
