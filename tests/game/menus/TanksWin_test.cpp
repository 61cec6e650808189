// The tanks window as the player uses it: the tab it opens on (stored, or the shell tab for a
// given kind), the drop-in, the tank and shell carousels (where each opens, the middle entry's
// state 0..3 and texts), choosing, unlocking with diamonds and lending through a video, and the
// red-packet button staying hidden without the cash layer. A render test looks at the buttons.
#include "game/menus/TanksWin.h"

#include "engine/render/GlRenderer.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MenuCarousel.h"
#include "game/menus/NewAmmoWin.h"
#include "game/menus/TanksWin_PaoDan.h"
#include "game/menus/TanksWin_Tank.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerPaoDan.h"
#include "game/store/GameData.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/RecordingJavaBridge.h"
#include "support/RewardUiFixture.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"
#include "uikit/UiRoot.h"
#include "uikit/UiScrollPane.h"
#include "uikit/UiTextMeasure.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace Tankorb {
namespace {

// Tests set the player's progress first and then open the window, so that its first texts and
// buttons already follow from that progress.
class TanksWinTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        GameCtrl::isAdEnabled = false; // a video counts as watched at once
    }
    // A null info opens the stored tab, a kind opens the shell tab on it. The 0.6 s outlasts the
    // drop-in, so later taps meet the buttons in place.
    TanksWin* open(const PlayerPaoDan::Info* info = nullptr) {
        win = new TanksWin(info);
        play(0.6f);
        return win;
    }
    [[nodiscard]] static int ctrl(const BaseComponent* c, const char* name) {
        return c->comp->getController(name)->selectedIndex();
    }
    [[nodiscard]] bool shown(BaseComponent* tab, const char* child) const {
        return tab->GetChild(child)->shown();
    }

    TanksWin* win = nullptr;
};

// The stored tab is written by a tap on a tab and read by an opening without a kind. At the end a
// given kind shows the shells while the store still holds the tank tab.
TEST_F(TanksWinTest, OpensOnTheStoredTabOrOnTheShellTabForAKindAndStoresEveryChange) {
    EXPECT_EQ(ctrl(open(), "opt"), TanksWin::OPT_TANK) << "a fresh player";
    EXPECT_TRUE(win->GetChild("tank")->shown());
    EXPECT_FALSE(win->GetChild("paodan")->shown());
    tapOn(*win->GetChild("tabPaoDan"));
    EXPECT_EQ(ctrl(win, "opt"), TanksWin::OPT_PAODAN);
    EXPECT_EQ(GameData::GetInt(TanksWin::KEY_OPT), TanksWin::OPT_PAODAN);
    EXPECT_TRUE(win->GetChild("paodan")->shown());
    tapOn(*win->GetChild("btnBack"));
    play(0.3f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);

    EXPECT_EQ(ctrl(open(), "opt"), TanksWin::OPT_PAODAN) << "the last tab chosen";
    tapOn(*win->GetChild("tabTank"));
    EXPECT_EQ(GameData::GetInt(TanksWin::KEY_OPT), TanksWin::OPT_TANK);
    win->CloseImmediate();

    PlayerData::me().SetDiamond(0);
    const PlayerPaoDan::Info* kind = PlayerPaoDan::inst().GetInfo(4);
    EXPECT_EQ(ctrl(open(kind), "opt"), TanksWin::OPT_PAODAN) << "a given kind beats the stored tab";
    EXPECT_EQ(win->paoDanTab->currentId, 4);
    EXPECT_EQ(GameData::GetInt(TanksWin::KEY_OPT), TanksWin::OPT_TANK) << "opening is no change of tab";
}

TEST_F(TanksWinTest, TheWindowDropsInFromAboveWithABounce) {
    win = new TanksWin();
    // A body 1180 high centred in a design 1334 high leaves (1334 - 1180) / 2 = 77 above it; y
    // counts downward from the top.
    const float place = (1334.0f - 1180.0f) / 2.0f;
    const float h = win->win->height();
    EXPECT_FLOAT_EQ(win->win->y(), place - h) << "starts a view height above its place";
    EXPECT_EQ(win->win->scaleX(), 1.0f) << "no growing: it drops";
    // Frame by frame: down to the place in 0.2 s, then the highest point of the bounce.
    float t = 0.0f, arrived = -1.0f, highest = place;
    // Single frames, since one long step would jump over the bounce. The first frame near the
    // place sets arrived, and only that one.
    while (t < 0.6f) {
        play(1.0f / 60.0f);
        t += 1.0f / 60.0f;
        if (arrived < 0.0f && win->win->y() >= place - 0.5f)
            arrived = t;
        // Left out before the arrival: the start position, a full height above the place, would
        // otherwise be taken for the top of the bounce.
        if (arrived >= 0.0f)
            highest = std::min(highest, win->win->y());
    }
    EXPECT_NEAR(arrived, 0.2f, 0.04f);
    // With a height of 1180 the bounce tops out near 77 - 118 = -41, give or take 23.6. Without a
    // bounce highest would stay at 77 and the check would fail.
    EXPECT_NEAR(highest, place - 0.1f * h, 0.02f * h) << "up by a tenth of its height";
    EXPECT_FLOAT_EQ(win->win->y(), place) << "and settled";
}

// The start is drawn at random from the two tanks after the last unlocked one, without the lent
// one and without ids past the last tank. If nothing is left, it is the highest unlocked tank:
// with last - 1 unlocked and last lent, the start is last - 1.
TEST_F(TanksWinTest, TheTankTabOpensOnOneOfTheNextTwoTanksNeverTheLentOne) {
    struct Case {
        const char* name;
        int unlocked, lent;
        std::set<int> starts;
    };
    const int last = DataConfig::TANK_COUNT();
    for (const Case& c :
         {Case{"after tank 4", 4, -1, {5, 6}}, Case{"tank 5 lent", 4, 5, {6}}, Case{"tank 6 lent", 4, 6, {5}},
          Case{"one left", last - 1, -1, {last}}, Case{"one left and lent", last - 1, last, {last - 1}},
          Case{"all", last, -1, {last}}}) {
        SCOPED_TRACE(c.name);
        PlayerData::me().unlockTankId = c.unlocked;
        PlayerData::me().usingTankId_AD = c.lent;
        std::set<int> seen;
        // With even odds, forty draws miss one of two candidates about once in 2^39 runs. Equality
        // also shows that no other id turns up.
        for (int i = 0; i < 40; ++i)
            seen.insert(TanksWin_Tank::PickStartTankId());
        EXPECT_EQ(seen, c.starts);
        open();
        EXPECT_TRUE(c.starts.count(win->tankTab->currentTankID)) << win->tankTab->currentTankID;
        EXPECT_EQ(win->tankTab->list->GetSelectedEntry(), win->tankTab->currentTankID - 1);
        win->CloseImmediate();
        play(0.1f);
    }
}

// Tanks 1 to 4 are unlocked and none is lent. State 0 is unlocked but not in use (1 and 4), 1 is
// in use (2), 3 is one of the next two, open to a trial by video (5 and 6), and 2 is further off,
// with the picture hidden (7).
TEST_F(TanksWinTest, TheMiddleTankShowsItsStateNamePowerAndButtons) {
    PlayerData& player = PlayerData::me();
    player.unlockTankId = 4;
    player.set_usingTankId(2);
    player.usingTankId_AD = -1;
    open();
    TanksWin_Tank* tab = win->tankTab;
    struct Case {
        int tank;
        int state;
        bool use, play, hidden;
    };
    for (const Case& c :
         {Case{1, 0, true, false, false}, Case{2, 1, false, false, false}, Case{4, 0, true, false, false},
          Case{5, 3, false, true, false}, Case{6, 3, false, true, false}, Case{7, 2, false, false, true}}) {
        SCOPED_TRACE(c.tank);
        tab->list->ScrollToEntry(c.tank - 1);
        EXPECT_EQ(tab->currentTankID, c.tank);
        EXPECT_EQ(ctrl(tab, "state"), c.state);
        EXPECT_EQ(tab->name->text(), DataConfig::GetTank(c.tank)->name());
        EXPECT_EQ(tab->power->text(), std::to_string(c.tank + 50));
        EXPECT_EQ(shown(tab, "btnUse"), c.use);
        EXPECT_EQ(shown(tab, "btnPlay"), c.play);
        EXPECT_EQ(shown(tab, "tipLocked"), c.play) << "the video hint goes with the video";
        EXPECT_FALSE(shown(tab, "btnGetHB"));
        auto* item = tab->list->ItemOfEntry(c.tank - 1)->as<uikit::UiComponent>();
        EXPECT_EQ(item->getController("tankHide")->selectedIndex(), c.hidden ? 1 : 0);
        EXPECT_EQ(item->getChild("tank")->icon(), "ui://Tankorb/" + DataConfig::GetTank(c.tank)->icon);
    }
}

// The state depends on progress alone and is 3 with or without a ready video. The button and its
// hint also need a ready one, and appear and vanish together.
TEST_F(TanksWinTest, WithoutAReadyVideoALockedTankOffersNoVideoAndNoHintOfOne) {
    auto& vm = testsupport::RecordingJavaBridge::Install();
    vm.boolAnswers["isAdReady"] = false;
    // With ads enabled, readiness is the bridge's answer to isAdReady; the fixture's setting would
    // count a video as ready regardless.
    GameCtrl::isAdEnabled = true;
    PlayerData::me().unlockTankId = 2;
    open();
    win->tankTab->list->ScrollToEntry(2);
    ASSERT_EQ(ctrl(win->tankTab, "state"), 3);
    EXPECT_FALSE(shown(win->tankTab, "btnPlay"));
    EXPECT_FALSE(shown(win->tankTab, "tipLocked"));
    // A video becomes ready: both show at the next check.
    vm.boolAnswers["isAdReady"] = true;
    // The window asks again by itself: between the changed answer and the checks there is neither
    // a scroll nor a tap, only 2.1 s of play.
    play(2.1f);
    EXPECT_TRUE(shown(win->tankTab, "btnPlay"));
    EXPECT_TRUE(shown(win->tankTab, "tipLocked"));
}

// Two values decide what is in use: usingTankId, the choice, and usingTankId_AD, the loan, which
// wins while it is not -1. A choice sets the first and clears the second; a video sets only the
// second, so the choice survives the loan.
TEST_F(TanksWinTest, UseChoosesTheMiddleTankAndAVideoLendsALockedOne) {
    PlayerData& player = PlayerData::me();
    player.unlockTankId = 3;
    player.usingTankId_AD = 5;
    open();
    TanksWin_Tank* tab = win->tankTab;
    tab->list->ScrollToEntry(4);
    EXPECT_EQ(ctrl(tab, "state"), 1) << "the lent tank is the one in use";
    tab->list->ScrollToEntry(1);
    tapOn(*tab->btnUse);
    EXPECT_EQ(player.usingTankId(), 2);
    EXPECT_EQ(player.usingTankId_AD, -1) << "choosing ends the loan";
    EXPECT_EQ(ctrl(tab, "state"), 1);

    tab->list->ScrollToEntry(3);
    ASSERT_EQ(ctrl(tab, "state"), 3);
    tapOn(*tab->GetChild("btnPlay"));
    EXPECT_EQ(player.usingTankId_AD, 4);
    EXPECT_EQ(player.usingTankId(), 2);
    EXPECT_EQ(ctrl(tab, "state"), 1) << "refreshed: tank 4 is in use";
    tab->list->ScrollToEntry(1);
    EXPECT_EQ(ctrl(tab, "state"), 0) << "tank 2 waits for after the loan";
}

// Three inputs move the same carousel: the drag from tank 5 to 6, two wheel notches on to 8, the
// left arrow back to 7. After each, 0.5 s of play lets it come to rest on an entry.
TEST_F(TanksWinTest, ThePlayerDragsTheTanksAlongScrollsThemWithTheWheelAndStepsWithTheArrows) {
    PlayerData::me().unlockTankId = 10;
    open();
    TanksWin_Tank* tab = win->tankTab;
    tab->list->ScrollToEntry(4);
    uikit::UiObject* list = tab->GetChild("list");
    const float w = list->width() / 3.0f;
    // A drag on the middle tank's picture, a little more than one item to the left.
    const glm::vec2 middle = screenOf(*list, {1.5f * w, list->height() * 0.5f});
    uikit::UiRoot::inst().pointerDown(middle);
    // Six moves of 0.2 w each, as a finger would travel; the 1.2 w in total settle on the next
    // entry, not the one after it.
    for (int i = 1; i <= 6; ++i)
        uikit::UiRoot::inst().pointerMove(middle - glm::vec2(1.2f * w * float(i) / 6.0f, 0));
    uikit::UiRoot::inst().pointerUp(middle - glm::vec2(1.2f * w, 0));
    play(0.5f);
    EXPECT_EQ(tab->currentTankID, 6);
    EXPECT_EQ(tab->name->text(), DataConfig::GetTank(6)->name());
    // The wheel, one tank a notch.
    uikit::UiRoot::inst().wheel(middle, -2);
    play(0.5f);
    EXPECT_EQ(tab->currentTankID, 8);
    tapOn(*tab->btnLeft);
    play(0.5f);
    EXPECT_EQ(tab->currentTankID, 7);
    EXPECT_FLOAT_EQ(tab->list->ItemOfEntry(6)->scaleX(), 2.0f);
}

TEST_F(TanksWinTest, TheRedPacketButtonStaysHiddenForEveryTankWithoutTheCashLayer) {
    PlayerCashPoint::isEnabled = false;
    PlayerData::me().unlockTankId = 8;
    open();
    for (int id = 1; id <= 10; ++id) {
        win->tankTab->list->ScrollToEntry(id - 1);
        EXPECT_FALSE(win->tankTab->btnGetHB->shown()) << id;
    }
}

// --- the shell tab ---

class TanksWinPaoDanTest : public TanksWinTest {
protected:
    // Player progress that meets every condition of kinds 2 and 3 (not 4 and 5), with `diamonds`.
    void progress(uint64_t diamonds) {
        PlayerData& player = PlayerData::me();
        // Exactly the thresholds of kind 3, which cover those of kind 2 as well. With chapter and
        // tank level met, the diamonds alone decide whether these two can be unlocked.
        player.finishChapter = DataConfig::GetPaoDan(3)->unlock_need_chapter;
        player.unlockTankId = DataConfig::GetPaoDan(3)->unlock_need_tankLevel;
        player.SetDiamond(diamonds);
    }
    TanksWin_PaoDan* openShells(int kind) {
        open(PlayerPaoDan::inst().GetInfo(kind));
        return win->paoDanTab;
    }
};

// Order of preference: the kind given, a random locked kind that is not lent, the highest unlocked
// kind. With 2 to 4 unlocked and 5 lent no candidate is left, so it is 4. Kind 9 matches nothing
// and counts as none given.
TEST_F(TanksWinPaoDanTest, TheShellTabOpensOnTheKindGivenElseARandomLockedKindNotLentElseTheLastUnlocked) {
    PlayerPaoDan& model = PlayerPaoDan::inst();
    struct Case {
        const char* name;
        int target;
        std::set<int> unlocked;
        int lent;
        std::set<int> starts;
    };
    for (const Case& c :
         {Case{"given", 3, {}, -1, {3}}, Case{"fresh", 0, {}, -1, {2, 3, 4, 5}},
          Case{"lent one left out", 0, {2, 3}, 4, {5}},
          Case{"only the lent one locked", 0, {2, 3, 4}, 5, {4}},
          Case{"all unlocked", 0, {2, 3, 4, 5}, -1, {5}}, Case{"unknown kind", 9, {2, 3, 4, 5}, -1, {5}}}) {
        SCOPED_TRACE(c.name);
        // All locks are rewritten for each case, so none carries over. Kind 1 is unlocked
        // throughout, so no set lists it.
        for (auto& info : model.infos)
            info.isLocked = info.id != 1 && !c.unlocked.count(info.id);
        model.set_usingPaoDanId_AD(c.lent);
        std::set<int> seen;
        for (int i = 0; i < 60; ++i)
            seen.insert(TanksWin_PaoDan::PickStartId(c.target));
        EXPECT_EQ(seen, c.starts);
    }
}

TEST_F(TanksWinPaoDanTest, TheMiddleKindShowsItsStateTextsAndWhatUnlockingTakes) {
    progress(DataConfig::GetPaoDan(2)->unlock_need_diamond); // enough for kind 2, not for kind 3
    TanksWin_PaoDan* tab = openShells(1);
    struct Case {
        int kind;
        // These states differ from those of the tanks: 2 means that the unlock can be paid now, 3
        // that a condition is still unmet. A video is offered in both, the unlock button only in
        // 2.
        int state;
        bool use, unlock, play;
    };
    // The diamonds just reach the price of kind 2, so 2 can be unlocked while 3 fails on the price
    // alone. Kind 5 fails on progress too.
    for (const Case& c : {Case{1, 1, false, false, false}, Case{2, 2, false, true, true},
                          Case{3, 3, false, false, true}, Case{5, 3, false, false, true}}) {
        SCOPED_TRACE(c.kind);
        tab->list->ScrollToEntry(c.kind - 1);
        const DOPaoDan* row = DataConfig::GetPaoDan(c.kind);
        EXPECT_EQ(tab->currentId, c.kind);
        EXPECT_EQ(ctrl(tab, "state"), c.state);
        EXPECT_EQ(tab->name->text(), row->name());
        EXPECT_EQ(tab->desc->text(), row->desc());
        EXPECT_EQ(shown(tab, "btnUse"), c.use);
        EXPECT_EQ(shown(tab, "btnUnlock"), c.unlock);
        EXPECT_EQ(shown(tab, "btnPlay"), c.play);
        // A kind without a price has a fixed text. The others fill the pattern in the order icon,
        // diamonds, chapter, tank level; fmt::runtime is needed because the pattern is looked up
        // while the program runs.
        const std::string expected =
            row->unlock_need_diamond == 0
                ? GameStrings::Get("fmtAmmoUnlockNone")
                : fmt::format(fmt::runtime(GameStrings::Get("fmtAmmoUnlockNeedDiammond")),
                              "ui://Tankorb/diamond", row->unlock_need_diamond, row->unlock_need_chapter,
                              row->unlock_need_tankLevel);
        EXPECT_EQ(tab->jiesuo->text(), expected);
        auto* item = tab->list->ItemOfEntry(c.kind - 1)->as<uikit::UiComponent>();
        EXPECT_EQ(item->getChild("paodan")->icon(), "ui://Tankorb/" + row->icon);
    }
    EXPECT_EQ(TanksWin_PaoDan::UnlockText(1), GameStrings::Get("fmtAmmoUnlockNone"));
    // The loop compares the text with the configuration it is built from; this line pins the
    // written 300 and the image markup around the icon.
    EXPECT_NE(TanksWin_PaoDan::UnlockText(2).find("[img]ui://Tankorb/diamond[/img]300"), std::string::npos);
}

// One tap takes the price, clears the lock and chooses the kind. Of price + 5 diamonds 5 remain,
// too few for kind 3 although its other conditions are met.
TEST_F(TanksWinPaoDanTest, UnlockingPaysTheDiamondsAndPutsTheKindInUse) {
    const uint32_t price = DataConfig::GetPaoDan(2)->unlock_need_diamond;
    progress(price + 5);
    TanksWin_PaoDan* tab = openShells(2);
    ASSERT_EQ(ctrl(tab, "state"), 2);
    tapOn(*tab->GetChild("btnUnlock"));
    EXPECT_FALSE(PlayerPaoDan::inst().GetInfo(2)->isLocked);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), "5");
    EXPECT_EQ(PlayerPaoDan::inst().usingPaoDanId(), 2);
    EXPECT_EQ(ctrl(tab, "state"), 1);
    EXPECT_FALSE(shown(tab, "btnUnlock"));
    // Kind 3 now costs more than is left: it cannot be unlocked, only tried.
    tab->list->ScrollToEntry(2);
    EXPECT_EQ(ctrl(tab, "state"), 3);
    tab->GetChild("btnUnlock")->performClick(); // hidden, and refused if reached anyway
    EXPECT_TRUE(PlayerPaoDan::inst().GetInfo(3)->isLocked);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), "5");
    // Back to kind 1: choosing it.
    tab->list->ScrollToEntry(0);
    EXPECT_EQ(ctrl(tab, "state"), 0);
    tapOn(*tab->GetChild("btnUse"));
    EXPECT_EQ(PlayerPaoDan::inst().usingPaoDanId(), 1);
    EXPECT_EQ(ctrl(tab, "state"), 1);
}

// The loan is kept apart from the choice and the lock: kind 4 shows as in use while kind 1 stays
// chosen and kind 4 stays locked.
TEST_F(TanksWinPaoDanTest, AVideoLendsTheLockedKindForTheNextNormalBattle) {
    progress(0);
    TanksWin_PaoDan* tab = openShells(4);
    ASSERT_EQ(ctrl(tab, "state"), 3);
    tapOn(*tab->GetChild("btnPlay"));
    EXPECT_EQ(PlayerPaoDan::inst().usingPaoDanId_AD(), 4);
    EXPECT_EQ(PlayerPaoDan::inst().usingPaoDanId(), 1);
    EXPECT_TRUE(PlayerPaoDan::inst().GetInfo(4)->isLocked);
    EXPECT_EQ(ctrl(tab, "state"), 1) << "the lent kind shows as loaded";
}

TEST_F(TanksWinPaoDanTest, TheNewShellWindowShowsTheKindAndGoOpensTheTanksWindowOnIt) {
    PlayerPaoDan::Info* info = PlayerPaoDan::inst().GetInfo(3);
    auto* announce = new NewAmmoWin(*info);
    play(0.5f);
    EXPECT_EQ(announce->GetChild("icon")->icon(), "ui://Tankorb/" + info->paoDan->icon);
    EXPECT_EQ(announce->GetChild("name")->text(), info->paoDan->name());
    tapOn(*announce->GetChild("btnGo"));
    play(0.6f);
    EXPECT_FALSE(BaseWindow::IsAlive(announce));
    ASSERT_EQ(BaseWindow::OpenCount(), 1u);
    ASSERT_EQ(layerCount(LayerManager::Window), 1);

    // This announcement lies over the tanks window that Go left open. After OK the count is back
    // at 1, so it closed only itself and opened nothing.
    auto* ok = new NewAmmoWin(*info);
    play(0.5f);
    tapOn(*ok->GetChild("btnOK"));
    play(0.4f);
    EXPECT_FALSE(BaseWindow::IsAlive(ok));
    EXPECT_EQ(BaseWindow::OpenCount(), 1u) << "OK only closes";
}

} // namespace
} // namespace Tankorb

namespace Tankorb {
namespace {

// --- what the player sees ---

class TanksWinRenderTest : public testsupport::UiRenderFixture {
protected:
    void SetUp() override {
        UiRenderFixture::SetUp();
        // A skip in the base returns only from the base's SetUp, so this one has to leave by
        // itself.
        if (IsSkipped())
            return;
        GameCtrl::isAdEnabled = false; // the video buttons show
    }
    engine::GlRenderer::Capture draw(const std::string& shot) {
        uikit::UiRoot& root = uikit::UiRoot::inst();
        for (int i = 0; i < 60; ++i)
            root.update(1.0f / 60.0f); // past the drop-in
        return drawFrame(shot.c_str());
    }
    // A tap at a point of the design, through the root's hit test.
    static void tapOnDesign(float x, float y) {
        // The design is twice the screen's size and counts y downward, the screen upward: the
        // shell tab at (530, 203) becomes (265, 565.5).
        const glm::vec2 screen{x * 0.5f, (1334.0f - y) * 0.5f};
        uikit::UiRoot::inst().pointerDown(screen);
        uikit::UiRoot::inst().pointerUp(screen);
    }
    // Red must be strong, and both red and green clearly above blue: (255, 160, 40) passes, while
    // white fails for lack of difference and pure red for lack of green.
    static bool orange(glm::u8vec4 p) { return p.r > 200 && p.r > p.b + 120 && p.g > p.b + 40; }
    // Nearly equal channels in a middle range; the upper limit of 235 keeps the white background
    // from counting as a button.
    static bool grey(glm::u8vec4 p) {
        return std::abs(int(p.r) - int(p.b)) < 40 && std::abs(int(p.r) - int(p.g)) < 30 && p.r > 130 &&
               p.r < 235;
    }
    static bool blue(glm::u8vec4 p) { return p.b > 200 && p.b > p.r + 60; }
    static bool green(glm::u8vec4 p) { return p.g > 150 && p.g > p.r + 50 && p.g > p.b + 30; }
};

TEST_F(TanksWinRenderTest, DrawsTheTabsTheArrowsAndTheButtonsOfTheMiddleEntryWhereTheyStand) {
    engine::GameObject& camera = scene().createObject("Main Camera");
    camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
    // The body (700 x 1180) at (25, 77); the tab bodies at (0, 190) of it.
    const float bx = 25, by = 77, tx = bx, ty = by + 190;
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        GameCtrl::InitLanguage(lang);
        PlayerData::me().unlockTankId = 4;
        PlayerData::me().usingTankId_AD = -1;
        // Set anew for each language: the tap at the end of a turn stores the shell tab, and the
        // next window would open on it.
        GameData::SetInt(TanksWin::KEY_OPT, TanksWin::OPT_TANK);
        auto* w = new TanksWin();
        w->tankTab->list->ScrollToEntry(1); // tank 2: unlocked, not in use
        engine::GlRenderer::Capture c = draw(std::string("tanks_") + lang);
        // Coordinates add up from the body, the tab's corner in it and a point inside the tab: x =
        // 25 + 50 + 20 = 95, y = 77 + 84 + 42 = 203.
        EXPECT_TRUE(orange(at(c, bx + 50 + 20, by + 84 + 42))) << "the chosen tab";
        EXPECT_TRUE(grey(at(c, bx + 360 + 20, by + 84 + 42))) << "the other tab";
        EXPECT_TRUE(blue(at(c, tx + 4 + 36, ty + 122 + 20))) << "the left arrow";
        EXPECT_TRUE(blue(at(c, tx + 700 - 76 + 36, ty + 122 + 20))) << "the right arrow";
        EXPECT_TRUE(orange(at(c, tx + 220 + 20, ty + 606 + 48))) << "the use button";
        EXPECT_TRUE(grey(at(c, bx + 230 + 20, by + 1040 + 48))) << "the back button";
        // A locked tank: the green video button where the use button was.
        w->tankTab->list->ScrollToEntry(4);
        c = draw(std::string("tanks_locked_") + lang);
        EXPECT_TRUE(green(at(c, tx + 190 + 10, ty + 604 + 50))) << "the video button";
        EXPECT_FALSE(orange(at(c, tx + 220 + 20, ty + 606 + 48)));
        // The shell tab, on kind 1 (in use): no button, the tab's colours swapped.
        tapOnDesign(bx + 360 + 145, by + 84 + 42);
        c = draw(std::string("shells_") + lang);
        EXPECT_TRUE(orange(at(c, bx + 360 + 20, by + 84 + 42)));
        EXPECT_TRUE(grey(at(c, bx + 50 + 20, by + 84 + 42)));
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

} // namespace
} // namespace Tankorb
