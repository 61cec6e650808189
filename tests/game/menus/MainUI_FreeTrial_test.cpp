// The free-trial offer before a normal battle: never for a new player, the flags cleared when
// read, the draw against each rate, nothing when nothing is locked, no fortress while one is lent,
// none under a tutorial overlay, and at most one window per start.
#include "game/menus/MainUI_FreeTrial.h"

#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerPaoDan.h"
#include "game/sdk/DesktopSdk.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

// Checks when a free trial is offered before a battle. Each round raises the static flags, seeds
// the engine's random source and calls check(), which runs CheckTrial and reports the windows
// opened and the immediate starts. The expected outcome comes from firstDraw() with the same seed,
// so seeding has to come directly before check(). The flags are cleared by the check itself and
// must be raised again for every round.
class MainUIFreeTrialTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        // Layer counts are answered by the real LayerManager, so an overlay that a test puts on
        // the Guide layer is counted.
        GameCtrl::layerChildCount = [](std::string_view layer) {
            return LayerManager::getInst().childCount(layer);
        };
        // One chapter above the limit is the first count that is no longer a new player; the limit
        // itself still is one, as the first test shows.
        PlayerData::me().finishChapter = DataConfig::CHAPTER_COUNT_NEW_PLAYER + 1;
        // Every video ready: an offer's window stays open until the player answers it.
        GameCtrl::isAdEnabled = true;
        Qs::DesktopSdk::Config config;
        config.adsReadyAll = true;
        Qs::DesktopSdk::Configure(config);
    }
    // Runs the check; how many windows it opened, and whether the battle went on at once.
    struct Outcome {
        size_t windows = 0;
        int startedAtOnce = 0;
    };
    // The callback holds a reference to the local o, so the windows that might still call it are
    // disposed of before the function returns. Only the growth over the earlier window count is
    // reported.
    Outcome check() {
        const size_t before = BaseWindow::OpenCount();
        Outcome o;
        MainUI_FreeTrial::CheckTrial([&o] { ++o.startedAtOnce; });
        o.windows = BaseWindow::OpenCount() - before;
        BaseWindow::DisposeAll();
        return o;
    }
    // The first draw the engine's random source will give after seed(s).
    static float firstDraw(uint64_t s) {
        // A separate generator with the same seed predicts the draw without using up a value of
        // the engine's own.
        engine::Random r(s);
        return r.value();
    }
    // Unlocks every other shell and leaves id as it was; it does not lock id itself.
    static void lockOnlyAmmo(int id) {
        for (const PlayerPaoDan::Info& info : PlayerPaoDan::inst().infos)
            if (info.id != id)
                PlayerPaoDan::inst().DoUnlock(info.id);
    }
};

TEST_F(MainUIFreeTrialTest, ANewPlayerIsNeverOfferedATrialAndBothFlagsAreCleared) {
    // Both ends of the new player's range: no chapter at all, and exactly the limit.
    for (int chapters : {0, DataConfig::CHAPTER_COUNT_NEW_PLAYER}) {
        SCOPED_TRACE(chapters);
        PlayerData::me().finishChapter = chapters;
        // Twenty seeds give different draws, so the missing offer cannot be put down to one
        // unlucky draw.
        for (uint64_t s = 1; s <= 20; ++s) {
            MainUI_FreeTrial::needCheckFreeAmmo = true;
            MainUI_FreeTrial::needCheckFreeLvCheng = true;
            engine().random().seed(s);
            const Outcome o = check();
            EXPECT_EQ(o.windows, 0u);
            EXPECT_EQ(o.startedAtOnce, 1);
            EXPECT_FALSE(MainUI_FreeTrial::needCheckFreeAmmo);
            EXPECT_FALSE(MainUI_FreeTrial::needCheckFreeLvCheng);
        }
    }
}

TEST_F(MainUIFreeTrialTest, TheShellOfferFollowsItsRateAndClearsItsFlag) {
    lockOnlyAmmo(3);
    int offers = 0;
    for (uint64_t s = 1; s <= 60; ++s) {
        SCOPED_TRACE(s);
        MainUI_FreeTrial::needCheckFreeAmmo = true;
        engine().random().seed(s);
        // A draw equal to the rate still counts as an offer, and the expectation has to use the
        // same inclusive comparison as the check.
        const bool expected = firstDraw(s) <= MainUI_FreeTrial::RATE_FREE_AMMO;
        const Outcome o = check();
        EXPECT_EQ(o.windows, expected ? 1u : 0u);
        // For an offer the count stays 0 even after check() has disposed of the window, so
        // disposal must not start the battle either.
        EXPECT_EQ(o.startedAtOnce, expected ? 0 : 1) << "an offer's window starts the battle when it closes";
        EXPECT_FALSE(MainUI_FreeTrial::needCheckFreeAmmo);
        offers += expected ? 1 : 0;
    }
    // The loop would also pass if no seed, or every seed, led to an offer. Between 6 and 39 offers
    // in 60 rounds shows that both outcomes really came up.
    EXPECT_GT(offers, 5);
    EXPECT_LT(offers, 40);
}

TEST_F(MainUIFreeTrialTest, TheFortressOfferFollowsItsRateWhileNoFortressIsLent) {
    PlayerData::me().finishChapter = DataConfig::CHAPTER_COUNT_NEW_PLAYER + 1;
    // With no locked fortress there would be nothing to offer, whatever the draw.
    ASSERT_FALSE(PlayerLvCheng::inst().GetAllLocked().empty());
    for (uint64_t s = 1; s <= 60; ++s) {
        SCOPED_TRACE(s);
        MainUI_FreeTrial::needCheckFreeLvCheng = true;
        engine().random().seed(s);
        const bool expected = firstDraw(s) <= MainUI_FreeTrial::RATE_FREE_LVCHENG;
        EXPECT_EQ(check().windows, expected ? 1u : 0u);
        EXPECT_FALSE(MainUI_FreeTrial::needCheckFreeLvCheng);
    }
    // A loan is now running, so the same seeds that led to offers above must open nothing.
    PlayerLvCheng::inst().set_usingId_AD(2);
    for (uint64_t s = 1; s <= 30; ++s) {
        MainUI_FreeTrial::needCheckFreeLvCheng = true;
        engine().random().seed(s);
        EXPECT_EQ(check().windows, 0u) << "a fortress lent by a video already";
    }
}

TEST_F(MainUIFreeTrialTest, NothingIsOfferedWhenNothingIsLockedOrATutorialOverlayIsUp) {
    for (const PlayerPaoDan::Info& info : PlayerPaoDan::inst().infos)
        PlayerPaoDan::inst().DoUnlock(info.id);
    PlayerData::me().finishChapter = 100000; // every fortress unlocked
    ASSERT_TRUE(PlayerLvCheng::inst().GetAllLocked().empty());
    for (uint64_t s = 1; s <= 30; ++s) {
        MainUI_FreeTrial::needCheckFreeAmmo = true;
        MainUI_FreeTrial::needCheckFreeLvCheng = true;
        engine().random().seed(s);
        const Outcome o = check();
        EXPECT_EQ(o.windows, 0u);
        EXPECT_EQ(o.startedAtOnce, 1);
    }

    // Fortresses are locked again at this count, so there is something to offer and the overlay
    // has to be what prevents it.
    PlayerData::me().finishChapter = DataConfig::CHAPTER_COUNT_NEW_PLAYER + 1;
    lockOnlyAmmo(2);
    auto overlay = std::make_shared<uikit::UiComponent>();
    LayerManager::getInst().getLayer(LayerManager::Guide)->addChild(overlay);
    for (uint64_t s = 1; s <= 30; ++s) {
        MainUI_FreeTrial::needCheckFreeAmmo = true;
        MainUI_FreeTrial::needCheckFreeLvCheng = true;
        engine().random().seed(s);
        EXPECT_EQ(check().windows, 0u) << "not over a tutorial step";
        // The flag is used up even though the overlay blocked the offer, so the offer is not put
        // off to a later start.
        EXPECT_FALSE(MainUI_FreeTrial::needCheckFreeAmmo);
    }
}

TEST_F(MainUIFreeTrialTest, AtMostOneOfferOpensPerStart) {
    lockOnlyAmmo(4);
    int both = 0;
    for (uint64_t s = 1; s <= 80; ++s) {
        MainUI_FreeTrial::needCheckFreeAmmo = true;
        MainUI_FreeTrial::needCheckFreeLvCheng = true;
        engine().random().seed(s);
        const Outcome o = check();
        EXPECT_LE(o.windows, 1u);
        // Either a window opened or the battle started at once: 1 + 0 or 0 + 1. A sum of 0 would
        // leave the player stuck, and 2 would start the battle behind the window.
        EXPECT_EQ(o.startedAtOnce + int(o.windows), 1) << "the battle starts exactly once";
        // Adds at most one per seed, so this is the number of rounds with an offer; it has to be
        // above 0 for the checks in the loop to mean anything.
        both += o.windows;
    }
    EXPECT_GT(both, 0);
}

} // namespace
} // namespace Tankorb
