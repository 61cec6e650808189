// The flight of a lab-task reward: the copy of the counter's picture starts centred on the
// reward's picture, lands on the counter's icon after its second, then goes with the sound and
// the burst over the icon; disposed in flight it stops where it is and nothing more happens.
#include "game/menus/LabTaskGetAwardAnim.h"

#include "game/core/AssetNames.h"
#include "game/menus/LabTaskAwardInfo.h"
#include "game/ui/BaseSprite.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiGraph.h"
#include "uikit/UiLoader.h"
#include "uikit/UiObject.h"
#include "uikit/UiTween.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

// The animation is given plain pointers into the head's component, so the head has to be built
// before it and outlive it.
class LabTaskGetAwardAnimTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        // The task screen's head: its counter at (356, 160) + 240 x 72, at (25, 150) on screen.
        head = std::make_unique<BaseSprite>();
        // The next line uses mainView, so the component has to be built by the time this returns.
        head->createUIAsync("Tankorb", "LabTaskUI_head", BaseSprite::Callback{}, false, "Sprite", false);
        head->mainView->setPosition(25.0f, 150.0f);
        counter = head->GetChild("energyCount");
        from = head->GetChild("labIcon"); // any picture will do as the start
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(from, nullptr);
    }
    // The animation points at the counter and the start picture, which belong to the head, so it
    // is dropped before the head goes.
    void TearDown() override {
        anim.reset();
        head.reset();
        RewardUiFixture::TearDown();
    }
    // The midpoint of two opposite corners in global coordinates, so objects under different
    // parents can be compared. An unscaled counter with corners (381, 310) and (621, 382) gives
    // (501, 346).
    [[nodiscard]] static glm::vec2 centre(const uikit::UiObject& o) {
        return (o.localToGlobal({0.0f, 0.0f}) + o.localToGlobal(o.size())) * 0.5f;
    }

    std::unique_ptr<BaseSprite> head;
    std::unique_ptr<LabTaskGetAwardAnim> anim;
    uikit::UiObject* counter = nullptr;
    uikit::UiObject* from = nullptr;
};

TEST_F(LabTaskGetAwardAnimTest, TheCopyFliesFromTheRewardOntoTheCounterThenBursts) {
    anim = std::make_unique<LabTaskGetAwardAnim>(counter, LabTaskAwardInfo{from, "breakGlass"});
    ASSERT_NE(anim->copy, nullptr);
    uikit::UiObject* icon = BaseComponent::GetChild(counter, "icon");
    EXPECT_EQ(anim->copy->size(), icon->size());
    EXPECT_EQ(anim->copy->icon(), icon->icon()) << "the same picture";
    EXPECT_LT(glm::length(centre(*anim->copy) - centre(*from)), 0.5f) << "centred on the reward";

    play(0.5f);
    EXPECT_FALSE(anim->landed());
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 0);
    // 0.5 + 0.55 = 1.05 seconds, just past the landing.
    play(0.55f);
    EXPECT_TRUE(anim->landed());
    // Comparing the top left corners is enough, as the sizes were found equal above. The copy is
    // hidden by now but still held, so its place can be read.
    EXPECT_LT(glm::length(anim->copy->localToGlobal({0.0f, 0.0f}) - icon->localToGlobal({0.0f, 0.0f})), 0.5f)
        << "on the counter's icon";
    EXPECT_FALSE(anim->copy->visible());
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 1);
    ASSERT_NE(anim->effectGraph, nullptr);
    EXPECT_LT(glm::length(centre(*anim->effectGraph) - centre(*icon)), 0.5f) << "the burst over the icon";
    play(0.3f);
    auto* graph = anim->effectGraph->as<uikit::UiGraph>();
    ASSERT_NE(graph->heldObject(), nullptr);
    EXPECT_EQ(graph->heldObject()->name(), "Effect_currencyUp_1");

    // The 0.3 seconds played above come on top, so the end of the burst is surely passed.
    play(LabTaskGetAwardAnim::EFFECT_SECONDS);
    EXPECT_TRUE(anim->hasDispose) << "over once the burst is";
    EXPECT_EQ(anim->copy, nullptr);
    EXPECT_EQ(BaseComponent::GetChild(counter, "effectBottleUp"), nullptr) << "the burst's graph went";
}

TEST_F(LabTaskGetAwardAnimTest, DisposedInFlightItStopsAndNothingMoreHappens) {
    anim = std::make_unique<LabTaskGetAwardAnim>(counter, LabTaskAwardInfo{from, "breakGlass"});
    // A second owner, so that the picture can still be asked whether it was disposed after the
    // animation has let go of it.
    const std::shared_ptr<uikit::UiObject> copy = anim->copy;
    play(0.3f);
    anim->Dispose();
    EXPECT_FALSE(anim->tx->isPlaying());
    EXPECT_FALSE(anim->ty->isPlaying());
    EXPECT_TRUE(copy->isDisposed());
    // 0.3 + 1.5 = 1.8 seconds, well past the moment of landing, so a landing still pending would
    // be heard.
    play(1.5f);
    EXPECT_FALSE(anim->landed());
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 0);
}

TEST_F(LabTaskGetAwardAnimTest, WithoutAPictureToStartFromNothingFlies) {
    anim = std::make_unique<LabTaskGetAwardAnim>(counter, LabTaskAwardInfo{nullptr, ""});
    EXPECT_EQ(anim->copy, nullptr);
    play(1.5f);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 0);
}

} // namespace
} // namespace Tankorb
