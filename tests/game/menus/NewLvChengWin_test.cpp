// The new-fortress window: the fortress's picture and name, its sound, and "btnOK" closing it.
#include "game/menus/NewLvChengWin.h"

#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/i18n/Languages.h"
#include "game/player/PlayerLvCheng.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/RewardUiFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Tankorb {
namespace {

// The tests open the new-fortress window on a PlayerLvCheng::Info, read what its children show and
// close it through "btnOK". One uses a real fortress in both languages, the other an info that has
// only an id.
class NewLvChengWinTest : public testsupport::RewardUiFixture {};

TEST_F(NewLvChengWinTest, ShowsTheFortressInTheLanguageAndOkClosesIt) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        PlayerLvCheng::Info* info = PlayerLvCheng::inst().GetInfo(3);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->lvCheng, nullptr);
        // The window is made after the language is set, and its name is compared with what the row
        // returns in that language.
        auto* win = new NewLvChengWin(*info);
        play(0.5f);
        EXPECT_EQ(win->info.id, 3);
        EXPECT_EQ(win->GetChild("show")->icon(), "ui://Tankorb/" + info->lvCheng->icon);
        EXPECT_EQ(win->GetChild("name")->text(), info->lvCheng->name());
        EXPECT_FALSE(win->GetChild("name")->text().empty());
        EXPECT_TRUE(win->mask->visible());
        tapOn(*win->GetChild("btnOK"));
        play(0.3f);
        EXPECT_FALSE(BaseWindow::IsAlive(win));
        EXPECT_EQ(layerCount(LayerManager::Window), 0);
    }
    // Two languages mean two openings, and each plays the sound once.
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_INFORM), 2);
}

TEST_F(NewLvChengWinTest, AnInfoWithoutARowShowsAnEmptyWindowThatStillCloses) {
    // Only the id is filled in, so the window has no row to take a picture from and its icon stays
    // empty.
    PlayerLvCheng::Info info;
    info.id = 99;
    auto* win = new NewLvChengWin(info);
    play(0.5f);
    EXPECT_EQ(win->GetChild("show")->icon(), "");
    tapOn(*win->GetChild("btnOK"));
    play(0.3f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

} // namespace
} // namespace Tankorb
