// The level-gated button on a package button tapped through the UI root: its notice mark, the
// remembered tap, the level message below the level, the click at or above it, and the forms
// without a requirement.
#include "game/service/ButtonNeedUserLevel.h"

#include "game/player/PlayerData.h"
#include "game/store/GameData.h"
#include "game/ui/BaseSprite.h"
#include "game/ui/LayerManager.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackage.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Tankorb {
namespace {

class ButtonNeedUserLevelTest : public testsupport::ServiceUiFixture {
protected:
    // A package button named `name` on the screen layer.
    uikit::UiObject* makeButton(const std::string& name = "btnTiaoZhan") {
        EXPECT_TRUE(BaseSprite::LoadPackage("Tankorb"));
        uikit::UiObjectPtr button = uikit::UiPackage::createObject("Tankorb", "ButtonOrange");
        EXPECT_NE(button, nullptr);
        button->setName(name);
        button->setPosition(245.0f, 600.0f);
        return LayerManager::getInst().getLayer(LayerManager::Sprite)->addChild(button);
    }
    // The text of the floating tip on screen, or "" when none shows.
    [[nodiscard]] std::string tipText() const {
        uikit::UiComponent* top = LayerManager::getInst().getLayer(LayerManager::TopTop);
        if (top->numChildren() != 1)
            return {};
        auto* tip = top->getChildAt(0)->as<uikit::UiComponent>()->getChildByPath("win/tip");
        return tip ? tip->text() : std::string();
    }
    static void playerAt(int level) { PlayerData::me().set_level(level); }

    int clicks = 0;
    std::function<void()> onClick = [this] { ++clicks; };
};

struct MarkCase {
    int level, need;
    bool tappedBefore;
    bool shown;
};

TEST_F(ButtonNeedUserLevelTest, TheMarkShowsFromTheLevelUntilTheFirstTap) {
    const MarkCase cases[] = {
        {5, 5, false, true}, {9, 5, false, true}, {4, 5, false, false}, {6, 5, true, false}};
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.need << (c.tappedBefore ? " tapped" : ""));
        playerAt(c.level);
        GameData::SetBool("button_tip_mark_state_btnTiaoZhan", c.tappedBefore);
        uikit::UiObject* obj = makeButton();
        ButtonNeedUserLevel button(obj, onClick, c.need);
        ASSERT_NE(button.tipMark, nullptr);
        EXPECT_EQ(button.tipMark->visible(), c.shown);
        obj->dispose();
    }
}

TEST_F(ButtonNeedUserLevelTest, ATapBelowTheLevelShowsTheMessageAndStillLosesTheMark) {
    useLanguage("en");
    playerAt(4);
    ButtonNeedUserLevel button(makeButton(), onClick, 5);
    button.SetTip(true); // shown, as after a level the player has since lost
    tapOn(*button.obj);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.tipMark->visible());
    EXPECT_TRUE(GameData::GetBool("button_tip_mark_state_btnTiaoZhan"));
    EXPECT_EQ(tipText(), "Opens at user level 5");
    runUi(1.5f); // the tip stays one second, then fades
    EXPECT_EQ(tipText(), "");
}

TEST_F(ButtonNeedUserLevelTest, ATapAtTheLevelClicksAndTheMarkStaysGoneForLaterButtons) {
    playerAt(5);
    {
        ButtonNeedUserLevel button(makeButton(), onClick, 5);
        ASSERT_TRUE(button.tipMark->visible());
        tapOn(*button.obj);
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(button.tipMark->visible());
        EXPECT_EQ(tipText(), "");
        button.obj->dispose();
    }
    // The same button on a screen built later: the tap is remembered.
    ButtonNeedUserLevel again(makeButton(), onClick, 5);
    EXPECT_FALSE(again.tipMark->visible());
    // Another button has its own flag.
    ButtonNeedUserLevel other(makeButton("btnLab"), onClick, 5);
    EXPECT_TRUE(other.tipMark->visible());
}

TEST_F(ButtonNeedUserLevelTest, WithoutARequirementATapJustClicks) {
    playerAt(1);
    ButtonNeedUserLevel free(makeButton("btnFree"), onClick, 0);
    EXPECT_FALSE(free.tipMark->visible()); // the package's own state, untouched
    tapOn(*free.obj);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(GameData::GetBool("button_tip_mark_state_btnFree"));
    free.obj->dispose();

    ButtonNeedUserLevel gated(makeButton(), onClick, 5);
    gated.SetTip(true);
    gated.CancelNeedLevel();
    gated.SetTip(); // no requirement: the mark keeps its last visibility
    EXPECT_TRUE(gated.tipMark->visible());
    tapOn(*gated.obj);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(gated.tipMark->visible());
    EXPECT_EQ(tipText(), "");
}

TEST_F(ButtonNeedUserLevelTest, SetTitleSetsTheButtonText) {
    ButtonNeedUserLevel button(makeButton(), onClick, 5);
    button.SetTitle("Challenge");
    EXPECT_EQ(button.obj->text(), "Challenge");
}

} // namespace
} // namespace Tankorb
