// The congratulation of an activated robot lab: the lab page of the reward window's component,
// the robot lab's name, no amount, no currency bar, the effect and the robot at home in a graph
// of their own, the sound, and "btnOK" closing it.
#include "game/menus/LabCongratulationWin.h"

#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/player/PlayerLab.h"
#include "game/ui/BaseWindow.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"
#include "uikit/UiObject.h"

#include <gtest/gtest.h>
#include <string>

namespace Tankorb {
namespace {

class LabCongratulationWinTest : public testsupport::RewardUiFixture {};

TEST_F(LabCongratulationWinTest, ShowsTheRobotLabAndClosesOnOk) {
    useLanguage("en");
    auto* win = new LabCongratulationWin();
    play(0.5f);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_CONGRATULATION), 1);
    EXPECT_EQ(win->comp->getController("itemType")->selectedIndex(), LabCongratulationWin::ITEM_TYPE_LAB);
    EXPECT_EQ(win->GetChild("amount")->text(), "");
    EXPECT_EQ(win->GetChild("name")->text(), DataConfig::GetLab(PlayerLab::ID_ROBOT)->name());
    EXPECT_EQ(win->GetChild("icon")->icon(), "");
    EXPECT_FALSE(win->GetChild("fly")->shown()) << "no diamond on the lab page";
    ASSERT_NE(win->goldDiam, nullptr);
    EXPECT_FALSE(win->goldDiam->obj->visible()) << "no currency bar";

    auto* effect = win->GetChild("effect")->as<uikit::UiGraph>();
    ASSERT_NE(win->robotGraph, nullptr);
    EXPECT_EQ(win->robotGraph->position(), effect->position());
    EXPECT_EQ(win->robotGraph->size(), effect->size());
    ASSERT_NE(effect->heldObject(), nullptr);
    EXPECT_EQ(effect->heldObject()->name(), "Effect_congratulation");
    ASSERT_NE(win->robotGraph->heldObject(), nullptr);
    EXPECT_EQ(win->robotGraph->heldObject()->name(), "Robot_home");

    tapOn(*win->GetChild("btnOK"));
    play(0.5f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

} // namespace
} // namespace Tankorb
