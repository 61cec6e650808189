// CashRandom: the band that applies to a source total, the gate of the cash-point model, the
// draws from the engine's seeded random source with their exact bounds, a source without bands,
// the bands copied from a configuration loaded later, and the diagnostic line.
#include "game/cash/CashRandom.h"

#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace Tankorb {
namespace {

// Source 1 has overlapping bands (the first in table order wins); source 2 a band whose bounds
// are reversed; source 3 none at all; source 4 a single value.
constexpr const char* kKwib = R"({
  "cash_ranges": [
    {"id": 1, "got1": 0, "got2": 5, "random1": 0.5, "random2": 1.0},
    {"id": 2, "got1": 0, "got2": 1, "random1": 0.3, "random2": 0.1},
    {"id": 1, "got1": 5, "got2": 10, "random1": 0.3, "random2": 0.6},
    {"id": 1, "got1": 8, "got2": 20, "random1": 0.01, "random2": 0.02},
    {"id": 4, "got1": 0, "got2": 100, "random1": 0.3, "random2": 0.3}
  ],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

class CashRandomTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        PlayerCashPoint::isEnabled = true;
    }

    static PlayerCashPoint& cp() { return PlayerCashPoint::inst(); }
};

TEST_F(CashRandomTest, TheBandsAreCopiedInTableOrderPerSource) {
    ASSERT_EQ(cp().cashOfNormalMode.ranges.size(), 3u);
    EXPECT_FLOAT_EQ(cp().cashOfNormalMode.ranges[0].got2, 5.0f);
    EXPECT_FLOAT_EQ(cp().cashOfNormalMode.ranges[1].got1, 5.0f);
    EXPECT_FLOAT_EQ(cp().cashOfNormalMode.ranges[2].got1, 8.0f);
    EXPECT_EQ(cp().cashOfEndlessMode.ranges.size(), 1u);
    EXPECT_TRUE(cp().cashOfEndlessModeResult.ranges.empty());
    EXPECT_EQ(cp().cashOfUnlockTank.ranges.size(), 1u);
}

TEST_F(CashRandomTest, TheFirstBandHoldingTheTotalBoundsTheDraw) {
    struct Case {
        float gotTotal;
        bool have;
        float low, high; // the draw lies in [low, high]
    };
    const Case cases[] = {
        {0.0f, true, 0.5f, 1.0f},                                // got1 is inclusive
        {4.99f, true, 0.5f, 1.0f},   {5.0f, true, 0.3f, 0.6f},   // got2 is exclusive
        {9.0f, true, 0.3f, 0.6f},                                // two bands hold 9: the first listed wins
        {10.0f, true, 0.01f, 0.02f}, {20.0f, false, 0.0f, 0.0f}, // past every band
        {-1.0f, false, 0.0f, 0.0f},
    };
    CashRandom& source = cp().cashOfNormalMode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gotTotal);
        source.gotTotal = c.gotTotal;
        EXPECT_EQ(source.haveNext(), c.have);
        for (int i = 0; i < 20; ++i) {
            const float v = source.GetNext();
            if (!c.have) {
                EXPECT_EQ(v, 0.0f);
                continue;
            }
            EXPECT_GE(v, c.low - 1e-6f);
            EXPECT_LE(v, c.high + 1e-6f);
        }
    }
}

TEST_F(CashRandomTest, ADrawIsWholeFenAndReachesBothBounds) {
    CashRandom& source = cp().cashOfNormalMode; // band 0.5 .. 1.0
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const float v = source.GetNext();
        const float fen = v * 100.0f;
        ASSERT_NEAR(fen, std::round(fen), 1e-3f) << v;
        seen.insert(static_cast<int>(std::lround(fen)));
    }
    EXPECT_EQ(*seen.begin(), 50);
    EXPECT_EQ(*seen.rbegin(), 100); // the upper bound is included
    EXPECT_EQ(seen.size(), 51u);
    // A draw credits nothing.
    EXPECT_FLOAT_EQ(source.gotTotal, 0.0f);
    EXPECT_FLOAT_EQ(cp().cash(), 0.0f);
}

TEST_F(CashRandomTest, DrawsReplayTheEngineSourceFromItsSeed) {
    // The draw is the engine's integer range over [floor(r1 x 100), floor(r2 x 100 + 1)).
    engine::Random replay(seed);
    CashRandom& source = cp().cashOfNormalMode;
    for (int i = 0; i < 50; ++i) {
        const int expected = replay.range(50, 101);
        EXPECT_FLOAT_EQ(source.GetNext(), static_cast<float>(expected) / 100.0f) << "draw " << i;
    }
}

TEST_F(CashRandomTest, FixedAndReversedBoundsGiveTheLowerOne) {
    EXPECT_FLOAT_EQ(cp().cashOfUnlockTank.GetNext(), 0.3f);
    EXPECT_FLOAT_EQ(cp().cashOfEndlessMode.GetNext(), 0.3f); // 0.3 .. 0.1
}

TEST_F(CashRandomTest, ASourceWithoutBandsNeverDraws) {
    CashRandom& source = cp().cashOfEndlessModeResult;
    EXPECT_FALSE(source.haveNext());
    EXPECT_EQ(source.GetNext(), 0.0f);
}

TEST_F(CashRandomTest, NoDrawWhileTheModelCanTakeNoCash) {
    struct Case {
        const char* what;
        bool enabled;
        float cash;
    };
    const Case cases[] = {{"layer off", false, 0.0f}, {"at the cap", true, PlayerCashPoint::MAX_CASH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerCashPoint::isEnabled = c.enabled;
        cp().set_cash(c.cash);
        EXPECT_FALSE(cp().cashOfNormalMode.haveNext());
        EXPECT_EQ(cp().cashOfNormalMode.GetNext(), 0.0f);
        EXPECT_FALSE(cp().cashOfUnlockTank.haveNext());
    }
}

TEST_F(CashRandomTest, ADrawLogsTheSourceTheBandAndTheResult) {
    clearLog();
    CashRandom& source = cp().cashOfUnlockTank;
    source.gotTotal = 1.5f;
    ASSERT_FLOAT_EQ(source.GetNext(), 0.3f);
    EXPECT_TRUE(logged("Type:4 已获得1.5, 配置 0-100, Rand 30-31, 得到值 0.3"))
        << testing::PrintToString(logLines());
}

// The model made before the configuration: its sources fill their bands at the first use.
class CashRandomLateConfigTest : public testsupport::EngineFixture {};

TEST_F(CashRandomLateConfigTest, BandsAreCopiedBeforeUseWhileEmpty) {
    PlayerCashPoint::isEnabled = true;
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    EXPECT_TRUE(cp.cashOfNormalMode.ranges.empty());
    EXPECT_FALSE(cp.cashOfNormalMode.haveNext());
    auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
    ASSERT_FALSE(error) << error->message;
    EXPECT_TRUE(cp.cashOfNormalMode.haveNext());
    EXPECT_EQ(cp.cashOfNormalMode.ranges.size(), 3u);
    EXPECT_FLOAT_EQ(cp.cashOfUnlockTank.GetNext(), 0.3f);
}

} // namespace
} // namespace Tankorb
