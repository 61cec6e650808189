// The player data reports its diamonds and its level to the lab task book while one runs.
#include "game/config/DataConfig.h"
#include "game/player/LargeNum.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLabTask.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

class PlayerDataLabReportsTest : public testsupport::EngineFixture {
protected:
    PlayerDataLabReportsTest() { useSourceAssets = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_FALSE(DataConfig::LoadConfigs());
        (void)PlayerData::me();
        PlayerLabTask::Start();
        ASSERT_NE(PlayerLabTask::doing(), nullptr);
    }
    uint64_t amount(std::string_view key) { return PlayerLabTask::doing()->GetAmount(key); }
};

TEST_F(PlayerDataLabReportsTest, DiamondsCountAsIntegersButNotAsLargeNumbers) {
    PlayerData::me().AddDiamond(uint64_t{7});
    EXPECT_EQ(amount(PlayerLabTask::GET_DIAMONDS), 7u);
    PlayerData::me().AddDiamond(LargeNum("5"));
    EXPECT_EQ(amount(PlayerLabTask::GET_DIAMONDS), 7u);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), "12");
}

TEST_F(PlayerDataLabReportsTest, ALevelUpBringsTheLevelTaskUpToDate) {
    PlayerData& player = PlayerData::me();
    player.AddExp(player.expNextLevel());
    EXPECT_EQ(player.level(), 2);
    EXPECT_EQ(amount(PlayerLabTask::USER_LEVEL), 2u);
    // The level's diamond reward reached the book through AddDiamond.
    EXPECT_EQ(amount(PlayerLabTask::GET_DIAMONDS), DataConfig::GetLevel(2)->reward_diamond);
}

} // namespace
} // namespace Tankorb
