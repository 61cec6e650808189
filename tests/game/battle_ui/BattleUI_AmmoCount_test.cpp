// The shell counter follows the shots and relives and turns to its warning colour below 4 shells.
#include "game/battle_ui/BattleUI_AmmoCount.h"

#include "support/BattleHudFixture.h"

#include <string>

namespace Tankorb {
namespace {

class BattleUIAmmoCountTest : public testsupport::BattleHudFixture {
protected:
    void SetUp() override {
        BattleHudFixture::SetUp();
        // Chapters of 4 and 5 shells: a wooden block on a deck, out of the line of fire.
        for (int shells : {4, 5})
            addChapter(900 + shells, shells, 1,
                       chapterTemplate(
                           {platformNode("deck", {1.4f, 0.1f, 0.4f}, {0, 0.05f, 0}),
                            goalNode("wood", "kwib_goal_wood", {0.12f, 0.12f, 0.12f}, {0.5f, 0.16f, 0})}));
    }
};

TEST_F(BattleUIAmmoCountTest, AShotLeavingThreeShellsTurnsTheCounterToItsWarningColour) {
    struct Case {
        int shells; // of the chapter
        int page;   // of "color" after one shot
    };
    // The challenge mode adds no new-player shells and no cash multiplier.
    openHud(BattleCtrl::MODE_TIAOZHAN);
    for (const Case& c : {Case{5, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.shells);
        loadChapter(900 + c.shells);
        uikit::UiObject* counter = hudChild("paodan");
        uikit::UiController* color = controllerOf("paodan", "color");
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(counter->text(), "x" + std::to_string(c.shells));
        EXPECT_EQ(color->selectedIndex(), 0);
        touch({150.0f, 650.0f});
        ASSERT_TRUE(runUntil([&] { return ctrl().ammoCount() == c.shells - 1; }, 1.0));
        EXPECT_EQ(counter->text(), "x" + std::to_string(c.shells - 1));
        EXPECT_EQ(color->selectedIndex(), c.page);
    }
}

TEST_F(BattleUIAmmoCountTest, ARelivesFiveShellsShowAtOnce) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(904);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(runUntil([&] { return ctrl().canShoot(); }, 2.0));
        touch({150.0f, 650.0f});
        ASSERT_TRUE(runUntil([&] { return ctrl().ammoCount() == 3 - i; }, 1.0));
    }
    EXPECT_EQ(hudChild("paodan")->text(), "x0");
    ctrl().FuHuo();
    EXPECT_EQ(hudChild("paodan")->text(), "x5");
    EXPECT_EQ(controllerOf("paodan", "color")->selectedIndex(), 0);
}

} // namespace
} // namespace Tankorb
