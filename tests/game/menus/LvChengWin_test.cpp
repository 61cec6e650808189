// The fortress window: where it opens, what it shows of the selected fortress (name, the unlock
// progress of a locked one, the state 0 / 1 / 3, nothing in use while the random switch is on),
// the use button, the video that lends a locked fortress (and turns the random switch off), and
// the random switch itself.
#include "game/menus/LvChengWin.h"

#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MenuCarousel.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLvCheng.h"
#include "game/ui/BaseWindow.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiProgressBar.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace Tankorb {
namespace {

// Checks the fortress window against the model in PlayerLvCheng and the unlock levels in
// DataConfig. A test first sets finishChapter and the model, then calls open(), then moves the
// list with select() and reads the state controller and the children's visibility. Taps go the
// other way: they change the model, and the window has to follow. The tests share win, which
// points at the window opened last, so open() must come before select(), state() or shown().
class LvChengWinTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        GameCtrl::isAdEnabled = false; // a video counts as watched at once
    }
    LvChengWin* open(int targetId) {
        win = new LvChengWin(targetId);
        play(0.5f);
        return win;
    }
    void select(int id) {
        // Ids start at 1 and list entries at 0, so fortress 5 is entry 4.
        win->list->ScrollToEntry(id - 1);
        // A failed ASSERT leaves only this helper, and the calling test goes on with the wrong
        // fortress selected.
        ASSERT_EQ(win->currentId, id);
    }
    [[nodiscard]] int state() const { return win->state->selectedIndex(); }
    [[nodiscard]] bool shown(const char* child) const { return win->GetChild(child)->shown(); }

    LvChengWin* win = nullptr;
};

TEST_F(LvChengWinTest, OpensOnTheTargetElseARandomLockedFortressNotLentElseTheLastUnlocked) {
    PlayerLvCheng& model = PlayerLvCheng::inst();
    const int count = DataConfig::LV_CHENG_COUNT();
    ASSERT_EQ(count, 6);
    struct Case {
        const char* name;
        int target, finished, lent;
        // Every id that PickStartId may return for the case. With 15 chapters finished, fortresses
        // 1 to 4 are unlocked and 5 and 6 are locked; lending 5 leaves only 6. With 25 finished
        // and 6 lent, no candidate is left, so the last unlocked one, 5, is expected.
        std::set<int> starts;
    };
    // Unlock levels 0, 3, 8, 15, 25, 40.
    for (const Case& c :
         {Case{"target", 4, 0, -1, {4}}, Case{"fresh", 0, 0, -1, {2, 3, 4, 5, 6}},
          Case{"lent left out", 0, 15, 5, {6}}, Case{"only the lent one locked", 0, 25, 6, {6 - 1}},
          Case{"all unlocked", 0, 40, -1, {6}}}) {
        SCOPED_TRACE(c.name);
        PlayerData::me().finishChapter = c.finished;
        model.set_usingId_AD(c.lent);
        std::set<int> seen;
        // The start may be drawn at random, so one call proves little. If five candidates are
        // equally likely, the chance that 60 draws miss one of them is below one in 100,000.
        for (int i = 0; i < 60; ++i)
            seen.insert(LvChengWin::PickStartId(c.target));
        // Comparing whole sets catches both an id that should not come up and one that does not
        // come up at all.
        EXPECT_EQ(seen, c.starts);
        open(c.target);
        // Opening makes its own draw, so its result can only be checked as a member of the set,
        // not as a fixed id.
        EXPECT_TRUE(c.starts.count(win->currentId)) << win->currentId;
        EXPECT_EQ(win->list->GetSelectedEntry(), win->currentId - 1) << "the first item in view";
        // The window is closed before the next case changes the model, so no two cases have
        // windows open together.
        win->CloseImmediate();
        play(0.1f);
    }
}

TEST_F(LvChengWinTest, ALockedFortressShowsHowFarItIsFromUnlocking) {
    PlayerData::me().finishChapter = 12;
    open(1);
    struct Case {
        int id;
        bool progress;
        int value;
        int state;
    };
    // Unlock levels 0, 3, 8, 15, 25, 40; fortress 1 is in use.
    for (const Case& c : {Case{1, false, 0, 1}, Case{2, true, 400, 0}, Case{4, true, 80, 3},
                          Case{5, true, 48, 3}, Case{6, true, 30, 3}}) {
        SCOPED_TRACE(c.id);
        select(c.id);
        const DOLvCheng* row = DataConfig::GetLvCheng(c.id);
        EXPECT_EQ(win->name->text(), row->name());
        EXPECT_EQ(shown("progress"), c.progress);
        EXPECT_EQ(shown("num"), c.progress);
        EXPECT_EQ(win->progress->max(), 100.0f);
        if (c.progress) {
            // The bar holds finished chapters as a percentage of the unlock level: 12 of 15 gives
            // 80, 12 of 25 gives 48 and 12 of 40 gives 30.
            EXPECT_EQ(win->progress->value(), float(c.value));
            EXPECT_EQ(win->num->text(),
                      fmt::format(fmt::runtime(GameStrings::Get("fmtLvChengUnlock")), 12, row->unlock_level));
        }
        EXPECT_EQ(state(), c.state);
        // State 0 goes with the use button and state 3 with the video button; state 1, in use,
        // shows neither.
        EXPECT_EQ(shown("btnUse"), c.state == 0);
        EXPECT_EQ(shown("btnPlay"), c.state == 3);
        auto* item = win->list->ItemOfEntry(c.id - 1)->as<uikit::UiComponent>();
        EXPECT_EQ(item->getChild("icon")->icon(), "ui://Tankorb/" + row->icon);
    }
    EXPECT_EQ(LvChengWin::UnlockProgressText(12, 30),
              fmt::format(fmt::runtime(GameStrings::Get("fmtLvChengUnlock")), 12, 30));
}

TEST_F(LvChengWinTest, TwelveOfThirtyChaptersIsFortyOnTheBar) {
    // The table has no fortress at 30: one made so for this check.
    const_cast<DOLvCheng*>(DataConfig::GetLvCheng(5))->unlock_level = 30;
    PlayerData::me().finishChapter = 12;
    // The window opens after the row was changed, so it works with 30: 12 * 100 / 30 is 40, and 12
    // is below 30, so the fortress counts as locked.
    open(5);
    EXPECT_EQ(win->progress->value(), 40.0f);
    EXPECT_NE(win->num->text().find("12/30"), std::string::npos) << win->num->text();
    EXPECT_EQ(state(), 3);
}

TEST_F(LvChengWinTest, UseChoosesTheFortressAndTheVideoLendsALockedOneTurningTheRandomSwitchOff) {
    PlayerLvCheng& model = PlayerLvCheng::inst();
    PlayerData::me().finishChapter = 8; // fortresses 1..3 unlocked
    model.set_isRandom(true);
    open(2);
    EXPECT_TRUE(win->rand->selected());
    EXPECT_EQ(state(), 0) << "nothing in use while random";
    tapOn(*win->GetChild("btnUse"));
    EXPECT_EQ(model.usingId(), 2);
    EXPECT_FALSE(model.isRandom());
    EXPECT_FALSE(win->rand->selected());
    EXPECT_EQ(state(), 1);

    // Switched on again because the use button has just turned it off; otherwise the video's own
    // effect on the switch could not be seen.
    model.set_isRandom(true);
    select(5);
    tapOn(*win->GetChild("btnPlay"));
    EXPECT_EQ(model.usingId_AD(), 5);
    // The loan is kept apart from the player's choice, so lending 5 leaves 2 chosen.
    EXPECT_EQ(model.usingId(), 2);
    EXPECT_FALSE(model.isRandom()) << "a tried fortress is not left to chance";
    EXPECT_EQ(state(), 1) << "the lent fortress shows in use";
    // Fortress 2 is still the chosen one, yet it shows as usable, not in use, while the loan of 5
    // takes precedence.
    select(2);
    EXPECT_EQ(state(), 0);
}

TEST_F(LvChengWinTest, TheRandomSwitchMeansNoFortressShowsInUse) {
    PlayerLvCheng& model = PlayerLvCheng::inst();
    PlayerData::me().finishChapter = 40;
    model.set_usingId(3);
    model.set_usingId_AD(-1);
    open(3);
    EXPECT_EQ(state(), 1);
    tapOn(*win->rand);
    EXPECT_TRUE(model.isRandom());
    // Ids start at 1, so 0 matches no fortress and no entry can show as in use.
    EXPECT_EQ(LvChengWin::ShownUsingId(), 0);
    for (int id = 1; id <= DataConfig::LV_CHENG_COUNT(); ++id) {
        select(id);
        EXPECT_EQ(state(), 0) << id;
    }
    tapOn(*win->rand);
    EXPECT_FALSE(model.isRandom());
    // The loop left the list on the last fortress, so 3 has to be selected again. It shows in use
    // because the random switch did not overwrite the choice.
    select(3);
    EXPECT_EQ(state(), 1);
    tapOn(*win->GetChild("btnClose"));
    play(0.3f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

} // namespace
} // namespace Tankorb
