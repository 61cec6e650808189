// The currency bar: the balance it shows and hides, the flight of diamond copies into it (count,
// timing, the burst of each copy from the seeded random source, the landing on the icon, the
// sounds) and its currency effect, and what a disposal in the middle leaves behind.
#include "game/player/PlayerGoldDiam.h"

#include "engine/render/ParticleEffect.h"
#include "engine/util/Random.h"
#include "game/core/AssetNames.h"
#include "game/player/PlayerData.h"
#include "game/ui/LayerManager.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"
#include "uikit/UiLoader.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTween.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Puts one currency bar and one diamond picture on the window layer, so that a test can start a
// flight or an effect and compare positions in a single coordinate space. SetUp makes the view and
// the picture, makeBar wraps the view in the component under test, and the tests then advance time
// with uiFrames, runUi or play. Balances come from PlayerData and burst offsets from the engine's
// random source, so both are set before the call that reads them. TearDown deletes the bar before
// the base fixture takes the UI down.
class PlayerGoldDiamTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        layer = LayerManager::getInst().getLayer(LayerManager::Window);
        barObj = uikit::UiPackage::createObject("Tankorb", "PlayerGoldDiam");
        ASSERT_NE(barObj, nullptr);
        // The bar stands near the top and the picture far below it, at y 60 against y 900, so a
        // copy that never left its start cannot pass for one that landed.
        barObj->setPosition(255.0f, 60.0f);
        layer->addChild(barObj);
        auto fly = std::make_shared<uikit::UiLoader>();
        fly->setName("fly");
        fly->setSize(160.0f, 160.0f);
        fly->setPosition(295.0f, 900.0f);
        fly->setUrl("ui://Tankorb/diamond");
        layer->addChild(fly);
        flyObj = fly;
    }
    void TearDown() override {
        delete bar; // a component made on the stack of the test would outlive the UI root
        bar = nullptr;
        RewardUiFixture::TearDown();
    }

    // Makes the bar on the heap and leaves it to TearDown. Call it once per test: the fixture
    // keeps one pointer and deletes only that one.
    PlayerGoldDiam& makeBar(bool show = true) {
        bar = new PlayerGoldDiam(barObj.get(), show);
        return *bar;
    }
    // The icon's box in the coordinates of the fly picture's parent.
    [[nodiscard]] glm::vec2 iconCentre() const {
        // Looked up from the view and not through the component, so it needs no bar to have been
        // made.
        uikit::UiObject* icon = BaseComponent::GetChild(barObj.get(), "diam/icon");
        return icon->transformPoint(icon->size() * 0.5f, layer);
    }

    uikit::UiComponent* layer = nullptr;
    uikit::UiObjectPtr barObj;
    uikit::UiObjectPtr flyObj;
    // Owned by the fixture from makeBar until TearDown, and null in a test that makes none.
    PlayerGoldDiam* bar = nullptr;
};

TEST_F(PlayerGoldDiamTest, TheLabelShowsTheBalanceOrTheGivenValueInShortForm) {
    struct Case {
        uint64_t balance;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1500, "1.5k"}, Case{2250000, "2.25m"}}) {
        SCOPED_TRACE(c.shown);
        // The balance has to be in place before the bar is made, because the label is read
        // straight after construction with no refresh between.
        PlayerData::me().SetDiamond(c.balance);
        uikit::UiObjectPtr o = uikit::UiPackage::createObject("Tankorb", "PlayerGoldDiam");
        // This bar lives on the stack for one pass only and is destroyed before the view it points
        // to, since locals go in reverse order.
        PlayerGoldDiam b(o.get(), true);
        ASSERT_NE(b.diam, nullptr);
        EXPECT_EQ(b.diam->text(), c.shown);
    }
    PlayerGoldDiam& b = makeBar();
    // 1004 is 1.004 thousand, and the short form drops the small remainder: "1k", not "1.004k".
    b.SetDiamond(LargeNum(uint64_t(1004)));
    EXPECT_EQ(b.diam->text(), "1k");
    b.SetGold(LargeNum(uint64_t(5)));
    EXPECT_EQ(b.diam->text(), "1k"); // gold has no label
    PlayerData::me().SetDiamond(42);
    // Reads the stored balance again, so 42 replaces the 1004 that was only given to the label.
    b.SetPlayerInfos();
    EXPECT_EQ(b.diam->text(), "42");
}

TEST_F(PlayerGoldDiamTest, SetShowHidesTheLabelAndTheWholeBar) {
    PlayerGoldDiam& b = makeBar(false);
    EXPECT_FALSE(barObj->visible());
    EXPECT_FALSE(b.diam->visible());
    b.SetShow(true);
    EXPECT_TRUE(barObj->visible());
    EXPECT_TRUE(b.diam->visible());
    b.SetShow(false, true); // the gold flag changes nothing
    EXPECT_FALSE(barObj->visible());
}

TEST_F(PlayerGoldDiamTest, TheFlightMakesThirtyCopiesThatBurstAsTheSeedSaysAndCallsBackAtOneSecond) {
    PlayerGoldDiam& b = makeBar();
    constexpr uint64_t kSeed = 777;
    engine().random().seed(kSeed);
    // A second generator with the same seed repeats the numbers the flight draws. The match holds
    // only while the flight draws nothing else in between and keeps the order used below.
    engine::Random expected(kSeed);
    const glm::vec2 start = flyObj->position();
    int called = 0;
    b.flyDiamond(flyObj.get(), [&] { ++called; });

    EXPECT_FALSE(flyObj->visible()) << "the source is hidden at once";
    ASSERT_EQ(b.flyCopies.size(), size_t(PlayerGoldDiam::FLY_COPIES));
    for (const auto& copy : b.flyCopies) {
        EXPECT_EQ(copy->parent(), layer);
        EXPECT_EQ(copy->size(), flyObj->size());
        EXPECT_EQ(copy->position(), start);
        EXPECT_EQ(copy->icon(), "ui://Tankorb/diamond");
    }

    // The step is exactly as long as the spread, so each copy stands at the end of its burst and
    // has not yet moved on towards the icon.
    uiFrames(1, PlayerGoldDiam::FLY_SPREAD_TIME); // the whole burst in one step
    for (int k = 0; k < PlayerGoldDiam::FLY_COPIES; ++k) {
        SCOPED_TRACE(k);
        // Two draws per copy, first c and then d; swapping them, or visiting the copies in another
        // order, would shift every later value.
        const int c = expected.range(66, 200);
        const int d = expected.range(-200, 200);
        // c is the length of the burst and d its sideways part, so the vertical part is the other
        // leg of a right triangle. With c = 100 and d = 60 it is sqrt(10000 - 3600) = 80. With c =
        // 100 and d = 200 the difference is -30000, which has no real root, and the copy moves
        // sideways only.
        const int sq = c * c - d * d;
        const float g = sq < 0 ? 0.0f : std::ceil(std::sqrt(float(sq)));
        // Even copies take +g and odd ones -g, which spreads the burst to both sides of the start.
        const glm::vec2 burst{float(d), k % 2 == 1 ? -g : g};
        const glm::vec2 at = b.flyCopies[size_t(k)]->position();
        EXPECT_NEAR(at.x, start.x + burst.x, 0.01f);
        EXPECT_NEAR(at.y, start.y + burst.y, 0.01f);
    }
    EXPECT_EQ(called, 0);

    runUi(0.6f); // 0.95 s in all
    EXPECT_EQ(called, 0);
    // 1.05 s in all, just past the one-second mark; the longer run after it shows that the
    // callback does not come again.
    runUi(0.1f);
    EXPECT_EQ(called, 1);
    runUi(2.0f);
    EXPECT_EQ(called, 1);
}

TEST_F(PlayerGoldDiamTest, EveryCopyLandsOnTheIconAtItsSizeAndIsHiddenWithTheFlySound) {
    PlayerGoldDiam& b = makeBar();
    uikit::UiObject* icon = b.GetChild("diam/icon");
    ASSERT_NE(icon, nullptr);
    b.flyDiamond(flyObj.get(), {});
    play(2.5f);
    ASSERT_EQ(b.flyCopies.size(), size_t(PlayerGoldDiam::FLY_COPIES));
    const glm::vec2 centre = iconCentre();
    for (const auto& copy : b.flyCopies) {
        EXPECT_FALSE(copy->visible());
        // Size times scale is the size seen on screen, so the check holds whichever of the two the
        // flight changes.
        const glm::vec2 shown = copy->size() * copy->scale();
        EXPECT_NEAR(shown.x, icon->width(), 0.01f);
        EXPECT_NEAR(shown.y, icon->height(), 0.01f);
        // The centres are compared, not the positions, because a scaled copy's position need not
        // be its visible corner.
        const glm::vec2 mid = copy->transformPoint(copy->size() * 0.5f, layer);
        EXPECT_NEAR(mid.x, centre.x, 0.05f);
        EXPECT_NEAR(mid.y, centre.y, 0.05f);
    }
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_FLY_GOLD_OR_DIAMOND), PlayerGoldDiam::FLY_COPIES);

    // The next flight drops the copies that arrived.
    flyObj->setVisible(true);
    // Weak pointers, so the test itself does not keep the old copies alive.
    std::vector<std::weak_ptr<uikit::UiObject>> old(b.flyCopies.begin(), b.flyCopies.end());
    b.flyDiamond(flyObj.get(), {});
    EXPECT_EQ(b.flyCopies.size(), size_t(PlayerGoldDiam::FLY_COPIES));
    // An old copy may be freed already or still be held elsewhere; in the second case it must at
    // least be disposed.
    for (const auto& o : old)
        EXPECT_TRUE(o.expired() || o.lock()->isDisposed());
}

TEST_F(PlayerGoldDiamTest, WithoutATargetNothingFliesAndTheCallerStillGoesOnAfterOneSecond) {
    PlayerGoldDiam& b = makeBar();
    int called = 0;
    // The first call has a source but no target, the second no source at all. Both make no copies,
    // yet each still owes its caller the callback, hence the count of two.
    b.flyDiamond(flyObj.get(), nullptr, [&] { ++called; });
    b.flyDiamond(nullptr, [&] { ++called; });
    EXPECT_TRUE(b.flyCopies.empty());
    runUi(1.05f);
    EXPECT_EQ(called, 2);
}

TEST_F(PlayerGoldDiamTest, DisposingInTheMiddleKillsTheTweensAndTheCopiesAndCallsNothing) {
    PlayerGoldDiam& b = makeBar();
    int called = 0;
    b.flyDiamond(flyObj.get(), [&] { ++called; });
    // Half a second is after the burst and before the callback, so there is a flight to interrupt.
    runUi(0.5f);
    // Copied as shared pointers, since Dispose empties the bar's own lists and the tweens and
    // copies must still be there to be asked.
    std::vector<std::shared_ptr<uikit::UiTween>> tweens = b.tweeners;
    std::vector<std::shared_ptr<uikit::UiObject>> copies = b.flyCopies;
    ASSERT_FALSE(tweens.empty());
    b.Dispose();
    for (const auto& t : tweens)
        EXPECT_FALSE(t->isPlaying());
    for (const auto& c : copies)
        EXPECT_TRUE(c->isDisposed());
    EXPECT_TRUE(b.tweeners.empty());
    runUi(2.0f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_FLY_GOLD_OR_DIAMOND), 0);
}

TEST_F(PlayerGoldDiamTest, KillAllTweenersStopsTheFlightAndItsCallbackButTheBarLivesOn) {
    PlayerGoldDiam& b = makeBar();
    int called = 0;
    b.flyDiamond(flyObj.get(), [&] { ++called; });
    runUi(0.2f);
    b.killAllTweeners();
    EXPECT_TRUE(b.flyCopies.empty());
    runUi(1.5f);
    EXPECT_EQ(called, 0);
    // The difference from Dispose: the bar is still usable, and the next flight calls back as
    // usual. The count is 0 up to here, so the 1 below can only come from that second flight.
    EXPECT_FALSE(b.hasDispose);
    b.flyDiamond(flyObj.get(), [&] { ++called; });
    runUi(1.05f);
    EXPECT_EQ(called, 1);
}

TEST_F(PlayerGoldDiamTest, TheCurrencyEffectPlaysItsSoundShowsOnTheIconAndCallsBackAtHalfASecond) {
    PlayerGoldDiam& b = makeBar();
    int called = 0;
    b.ShowEffectDiamond([&] { ++called; });
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 0) << "the clip loads on a later frame";
    play(0.1f);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 1);
    auto* graph = dynamic_cast<uikit::UiGraph*>(b.GetChild("diam/effectCurrencyUp"));
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->heldObject(), nullptr);
    EXPECT_EQ(graph->heldObject()->name(), AssetNames::EFFECT_CURRENCY_UP);
    size_t particles = 0;
    // Adds up the whole tree under the effect, because the particles may sit in any of its child
    // emitters.
    for (const auto* p : graph->heldObject()->getBehavioursInChildren<engine::ParticleEffect>(true))
        particles += p->particles().size();
    EXPECT_GT(particles, 0u) << "the effect runs inside the graph";
    const glm::vec2 mid = graph->transformPoint(graph->size() * 0.5f, layer);
    EXPECT_NEAR(mid.x, iconCentre().x, 0.01f);
    EXPECT_NEAR(mid.y, iconCentre().y, 0.01f);
    // 0.45 s in all, still short of the half second; the next 0.1 s passes it.
    play(0.35f);
    EXPECT_EQ(called, 0);
    play(0.1f);
    EXPECT_EQ(called, 1);

    // A second effect reuses the graph; disposing the bar takes the effect out of the scene.
    b.ShowEffectDiamond({});
    play(0.1f);
    // A second graph would make this four.
    EXPECT_EQ(b.GetChild("diam")->as<uikit::UiComponent>()->numChildren(), 3u); // icon, title, graph
    b.Dispose();
    play(0.1f);
    // Searched by name through the scene, since the bar can no longer be asked for what it held.
    EXPECT_EQ(scene().findByName("PlayerGoldDiam_effect", true), nullptr);
    EXPECT_EQ(scene().findByName(std::string(AssetNames::EFFECT_CURRENCY_UP), true), nullptr);
}

} // namespace
} // namespace Tankorb
