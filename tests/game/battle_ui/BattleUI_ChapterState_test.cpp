// The progress marker of a chapter: which look each state shows (the last chapter in red), the
// blinking while a chapter is played, and the intro picture flying onto the fifth marker.
#include "game/battle_ui/BattleUI_ChapterState.h"

#include "game/ui/BaseSprite.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiImage.h"
#include "uikit/UiPackage.h"

#include <memory>
#include <string>

namespace Tankorb {
namespace {

class BattleUIChapterStateTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        ASSERT_TRUE(BaseSprite::LoadPackage("Tankorb"));
    }
    // A marker from the package, standing in the root at (100, 200).
    uikit::UiComponent* placeMarker() {
        uikit::UiObjectPtr built = uikit::UiPackage::createObject("Tankorb", "BattleUI_ChapterState");
        EXPECT_NE(built, nullptr);
        built->setPosition(100.0f, 200.0f);
        return root().addChild(built)->as<uikit::UiComponent>();
    }
    // The one look of the marker that shows ("todo", "green" or "red").
    static std::string lookOf(const uikit::UiComponent& m) {
        std::string shown;
        for (const char* name : {"todo", "green", "red"})
            if (m.getChild(name)->visible())
                shown += name;
        return shown;
    }
};

TEST_F(BattleUIChapterStateTest, EachStateShowsItsLookAndTheLastChapterIsRed) {
    struct Case {
        bool isLast;
        BattleUI_ChapterState::State state;
        const char* look;
        const char* ring; // the blinking ring, or ""
    };
    using S = BattleUI_ChapterState::State;
    for (const Case& c : {Case{false, S::ToDo, "todo", ""}, Case{false, S::Doing, "todo", "ringGreen"},
                          Case{false, S::Done, "green", ""}, Case{true, S::ToDo, "todo", ""},
                          Case{true, S::Doing, "todo", "ringRed"}, Case{true, S::Done, "red", ""}}) {
        SCOPED_TRACE(std::string(c.look) + c.ring + (c.isLast ? " last" : ""));
        uikit::UiComponent* m = placeMarker();
        BattleUI_ChapterState marker(m, c.isLast);
        EXPECT_EQ(marker.state(), S::ToDo);
        marker.SetState(c.state);
        runUi(0.3f);
        EXPECT_EQ(marker.state(), c.state);
        EXPECT_EQ(lookOf(*m), c.look);
        for (const char* ring : {"ringGreen", "ringRed"})
            EXPECT_EQ(m->getChild(ring)->visible(), std::string(ring) == c.ring) << ring;
    }
}

TEST_F(BattleUIChapterStateTest, ThePlayedChapterBlinksUntilItIsDone) {
    uikit::UiComponent* m = placeMarker();
    BattleUI_ChapterState marker(m, false);
    marker.SetState(BattleUI_ChapterState::State::Doing);
    uikit::UiObject* ring = m->getChild("ringGreen");
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 150; ++i) { // 2.5 s: past the length of one blink
        runUi(1.0f / 60.0f);
        low = std::min(low, ring->alpha());
        high = std::max(high, ring->alpha());
    }
    EXPECT_LT(low, 0.3f);
    EXPECT_GT(high, 0.9f);
    marker.SetState(BattleUI_ChapterState::State::Done);
    runUi(0.5f);
    EXPECT_FALSE(ring->visible());
    EXPECT_EQ(lookOf(*m), "green");
}

TEST_F(BattleUIChapterStateTest, TheIntroPictureFliesOntoTheMarkerThenTheMarkerBlinks) {
    uikit::UiComponent* m = placeMarker();
    BattleUI_ChapterState marker(m, true);
    // The picture stands in another container, shifted and scaled: the marker's box is taken
    // into its coordinates.
    auto holder = std::make_shared<uikit::UiComponent>();
    holder->setPosition(40.0f, 60.0f);
    holder->setScale(2.0f, 2.0f);
    root().addChild(holder);
    auto picture = std::make_shared<uikit::UiImage>();
    picture->setSize(300.0f, 300.0f);
    picture->setPosition(120.0f, 300.0f);
    holder->addChild(picture);
    int called = 0;
    marker.LastChapterAnim(picture.get(), [&] { ++called; });
    runUi(0.25f);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(picture->visible());
    runUi(0.35f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(picture->visible());
    EXPECT_NEAR(picture->x(), (100.0f - 40.0f) / 2.0f, 0.5f);
    EXPECT_NEAR(picture->y(), (200.0f - 60.0f) / 2.0f, 0.5f);
    EXPECT_NEAR(picture->width(), 48.0f / 2.0f, 0.5f);
    EXPECT_NEAR(picture->height(), 48.0f / 2.0f, 0.5f);
    EXPECT_EQ(marker.state(), BattleUI_ChapterState::State::Doing);
}

TEST_F(BattleUIChapterStateTest, AMarkerGoneBeforeTheFlightEndsIsLeftAlone) {
    uikit::UiComponent* m = placeMarker();
    auto marker = std::make_unique<BattleUI_ChapterState>(m, true);
    auto picture = std::make_shared<uikit::UiImage>();
    picture->setSize(300.0f, 300.0f);
    root().addChild(picture);
    int called = 0;
    marker->LastChapterAnim(picture.get(), [&] { ++called; });
    marker->Dispose();
    marker.reset();
    runUi(0.7f); // the picture's own tween still ends; nothing of the marker is touched
    EXPECT_EQ(called, 1);
}

} // namespace
} // namespace Tankorb
