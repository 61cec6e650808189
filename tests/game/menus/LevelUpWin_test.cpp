// The level-up window: the reward of the new level (or the level text when it pays no diamonds),
// the native ad with "btnOK" back after 2 s, callbackOnClose run once before the close, inst
// while open, and a level without a row.
#include "game/menus/LevelUpWin.h"

#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerData.h"
#include "game/ui/BaseWindow.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Tankorb {
namespace {

// Runs the level-up window from opening to close. open() sets the player's level before Show(),
// hooks the close callback, stores the window in win and lets 0.4 s pass; the tests then read the
// controls and what the callback recorded. The callback looks at the window through win, so win,
// closes and closedBeforeCallback belong together. A level with diamonds, a level without them and
// a disposal from outside each go through this path.
class LevelUpWinTest : public testsupport::RewardUiFixture {
protected:
    LevelUpWin& open(int level) {
        PlayerData::me().set_level(level);
        LevelUpWin* w = LevelUpWin::Show();
        // The lambda reads win when it runs, not when it is set, so win has to be assigned before
        // anything closes the window. IsAlive is asked first, which keeps isClosing from being
        // read through a pointer to a window that is gone.
        w->set_callbackOnClose([this] {
            ++closes;
            closedBeforeCallback = !BaseWindow::IsAlive(win) || win->isClosing;
        });
        win = w;
        play(0.4f);
        return *w;
    }
    [[nodiscard]] int state() const { return win->comp->getController("state")->selectedIndex(); }

    LevelUpWin* win = nullptr;
    int closes = 0;
    // Starts as true, so a false value proves both that the callback ran and that the window was
    // still open then.
    bool closedBeforeCallback = true;
};

TEST_F(LevelUpWinTest, ShowsTheNewLevelsDiamondsInTheListAndWaitsForTheAdBeforeOk) {
    GameCtrl::isAdEnabled = true;
    LevelUpWin& w = open(4);
    EXPECT_EQ(LevelUpWin::inst, &w);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_INFORM), 1);
    EXPECT_EQ(state(), 0);
    auto* list = dynamic_cast<uikit::UiList*>(w.GetChild("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numItems(), 1);
    EXPECT_FLOAT_EQ(list->lineGap(), LevelUpWin::LIST_LINE_GAP);
    auto* item = list->getChildAt(0)->as<uikit::UiComponent>();
    EXPECT_EQ(item->getChild("diamond")->text(),
              "x" + std::to_string(DataConfig::GetLevel(4)->reward_diamond));
    EXPECT_EQ(item->getController("type")->selectedIndex(), 2);
    EXPECT_TRUE(logged("ADUtils: NativeADAdapter->adName is load_msg")) << "the native ad fills \"ad\"";

    uikit::UiObject* ok = w.GetChild("btnOK");
    EXPECT_FALSE(ok->visible());
    // open() has already used 0.4 s, so this reaches 1.8 s, just short of the 2 s; the next 0.3 s
    // makes 2.1 s.
    play(1.4f);
    EXPECT_FALSE(ok->visible());
    play(0.3f);
    EXPECT_TRUE(ok->visible()) << "back 2 s after the ad";
    tapOn(*ok);
    EXPECT_TRUE(logged("ADUtils: CloseAd->adName is load_msg"));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(closedBeforeCallback) << "the main screen goes on before the window closes";
    EXPECT_EQ(LevelUpWin::inst, nullptr);
    play(0.5f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    // Counted again once the close has finished, because a second call could come from the end of
    // the closing.
    EXPECT_EQ(closes, 1);
}

TEST_F(LevelUpWinTest, ALevelThatPaysNoDiamondsShowsTheLevelText) {
    // The shipped table with level 3 paying nothing.
    std::ifstream in(std::string(TANKORB_SOURCE_ASSETS) + "/tankorb/kwib.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json tables = nlohmann::json::parse(text.str());
    for (auto& row : tables["levels"])
        if (row["user_level"] == 3)
            row["reward_diamond"] = 0;
    // The edited table has to be in place before open(), as the window chooses between diamonds
    // and text from the level's row.
    DataConfig::Reset();
    ASSERT_FALSE(DataConfig::LoadConfigsFromText(tables.dump(), "kwib (level 3 pays nothing)"));
    LevelUpWin& w = open(3);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(w.GetChild("level")->text(), "升到3级");
    EXPECT_FALSE(w.GetChild("list")->shown());
}

TEST_F(LevelUpWinTest, ADisposedWindowStillLetsTheMainScreenGoOnOnce) {
    open(2);
    BaseWindow::DisposeAll();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(LevelUpWin::inst, nullptr);
}

} // namespace
} // namespace Tankorb
