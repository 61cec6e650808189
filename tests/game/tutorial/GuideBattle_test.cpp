// The tutorial in battle, played by touches on the real HUD: the first-shot step on chapter 1,
// the skill step with the gauge filled on level 1's fifth chapter, the bomb and trial steps of
// their chapters, and the chapter panel hidden while an overlay is open.
#include "engine/prefs/Preferences.h"
#include "game/battle_ui/BattleUI_BtnSkill.h"
#include "game/events/GameEvents.h"
#include "game/tutorial/GuideBaseUI.h"
#include "game/tutorial/GuideUI_Battle_Goal.h"
#include "game/tutorial/GuideUI_Battle_Shoot.h"
#include "game/tutorial/GuideUI_Battle_TrialAmmo.h"
#include "game/tutorial/GuideUI_Battle_Tricks.h"
#include "game/tutorial/PlayerGuide.h"
#include "support/BattleHudFixture.h"
#include "support/EventRecorder.h"
#include "uikit/UiPackageItem.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::BattleFixture;

// Adds to the battle HUD fixture the chapters that matter to the tutorial and helpers that set the
// finished steps, list the overlays and compare rectangles in global UI units.
class GuideBattleTest : public testsupport::BattleHudFixture {
protected:
    void SetUp() override {
        BattleHudFixture::SetUp();
        // The chapters that open steps, each a wooden block on a deck with shells for a few shots.
        for (const int id : {1, 13, 75, 901})
            addChapter(id, 8, 1,
                       chapterTemplate({platformNode("deck", {1.4f, 0.1f, 0.4f}, {0, 0.05f, 0}),
                                        goalNode("wood", "kwib_goal_wood", {0.12f, 0.12f, 0.12f},
                                                 {0.4f, 0.16f, 0})}));
    }
    // Rewrites the flags of steps 1 to GUID_COUNT, so a step missing from the list becomes not
    // done. For example {1, 6} clears 7 even if an earlier part of the test had finished it.
    static void setDone(const std::vector<int>& done) {
        for (int id = 1; id <= PlayerGuide::GUID_COUNT; ++id)
            PlayerGuide::inst().guides[id] = std::find(done.begin(), done.end(), id) != done.end();
    }
    // The package components on the layer "Guide", bottom to top.
    [[nodiscard]] static std::vector<std::string> guideLayer() {
        std::vector<std::string> names;
        // Disposed objects and objects without a package item are passed over, so the names are
        // those of live package components.
        for (const auto& o : LayerManager::getInst().getLayer(LayerManager::Guide)->children())
            if (!o->isDisposed() && o->packageItem())
                names.push_back(o->packageItem()->name);
        return names;
    }
    // The result is {x, y, width, height}. Both corners are converted and then subtracted, so
    // scaling by the parents is part of the size.
    [[nodiscard]] static glm::vec4 globalRect(const uikit::UiObject& o) {
        const glm::vec2 a = o.localToGlobal({0.0f, 0.0f});
        const glm::vec2 b = o.localToGlobal(o.size());
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // Half a unit of tolerance per component absorbs rounding in the coordinate conversions.
    static void expectRect(const glm::vec4& got, const glm::vec4& want) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 0.5f) << "component " << i;
    }
    // touch() takes screen positions, while rectangles are measured in global UI units, so a
    // measured point has to pass through here first.
    [[nodiscard]] static glm::vec2 screenOfGlobal(glm::vec2 global) {
        return uikit::UiRoot::inst().uiToScreen(global);
    }
    [[nodiscard]] static bool chapterPanelShown() { return hudChild("chapterInfo")->shown(); }
    // Opens the HUD, waits for the chapter its sequencer loads first, then makes `chapter` the
    // current one (as sub-level `subLevel`) unless it already is.
    void playChapter(int mode, int chapter, int subLevel = 1) {
        // The HUD loads a chapter by itself, and asking for another one before that is through
        // would compete with it; hence the wait of up to 5 seconds for a chapter id above 0.
        openHud(mode);
        ASSERT_TRUE(runUntil([this] { return ctrl().chapterId() > 0; }, 5.0));
        // The sub-level is compared too, because a step may depend on it: 901 opens the skill step
        // as sub-level 5 and nothing as sub-level 2.
        if (ctrl().chapterId() != chapter || ctrl().subLevelId() != subLevel)
            loadChapter(chapter, subLevel);
        runFrames(2);
    }
};

// With step 1 done and 6 open, chapter 1 brings up the shot step. The test follows it from
// showing, through a touch the shade holds back, to the shot that closes it.
TEST_F(GuideBattleTest, ChapterOneOpensTheShotStepAndAShotThroughTheHoleClosesIt) {
    setDone({1});
    playChapter(BattleCtrl::MODE_NORMAL, 1);
    // The overlay lies below its tip, and both are separate components on the layer.
    ASSERT_EQ(guideLayer(), (std::vector<std::string>{"GuideUI_Battle_Shoot", "GuideUI_Battle_ShootTip"}));
    EXPECT_TRUE(PlayerGuide::inst().isGuideDone(6));
    EXPECT_EQ(engine().prefs().getInt("TANKORB_guide6", 0), 1) << "stored as it shows";
    EXPECT_GE(hudEventCount("GUIDE_SHOW"), 1);
    EXPECT_FALSE(chapterPanelShown()) << "the chapter panel is hidden under the overlay";
    // The cast checks the kind of the current overlay and gives access to opAmmo, which the base
    // type does not need to have.
    auto* overlay = dynamic_cast<GuideUI_Battle_Shoot*>(GuideBaseUI::current());
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->opAmmo, nullptr);
    const glm::vec4 counter = globalRect(*hudChild("paodan"));
    const float m = GuideUI_Battle_Shoot::OP_AMMO_MARGIN;
    // The mark is the shell counter grown by m on four sides: the origin moves back by m, and the
    // size grows by 2 * m to cover both edges.
    expectRect(globalRect(*overlay->opAmmo), {counter.x - m, counter.y - m, counter.z + 2 * m, counter.w + 2 * m});
    // The mark gives a position and a size but is not drawn.
    EXPECT_EQ(overlay->opAmmo->alpha(), 0.0f);

    // A touch outside the hole, on the pause button under the shade, does nothing.
    const int shots = eventCount("SHOOTED");
    tapChild("btnPause");
    runFrames(3);
    EXPECT_FALSE(windowShown("PauseWinUI"));
    EXPECT_EQ(eventCount("SHOOTED"), shots);
    // Overlay and tip are both still there, so the touch did not end the step either.
    EXPECT_EQ(guideLayer().size(), 2u);

    // A touch inside the hole reaches the shooting area: the shot goes and ends the step.
    const glm::vec4 hole = globalRect(*overlay->op);
    // The centre of the hole: x plus half of z, the width, and y plus half of w, the height.
    touch(screenOfGlobal({hole.x + hole.z * 0.5f, hole.y + hole.w * 0.5f}));
    runFrames(2);
    EXPECT_EQ(eventCount("SHOOTED"), shots + 1);
    EXPECT_TRUE(guideLayer().empty());
    EXPECT_TRUE(chapterPanelShown()) << "and shown again";
}

TEST_F(GuideBattleTest, LevelOneChapterFiveFillsTheGaugeAndTheSkillStepPointsAtTheSkillButton) {
    setDone({1, 6});
    // A low gauge is set first, so that the full one found below must come from entering the
    // chapter.
    BattleUI_BtnSkill::SetEnergy(10);
    playChapter(BattleCtrl::MODE_NORMAL, 901, 5);
    EXPECT_EQ(BattleUI_BtnSkill::Energy(), BattleUI_BtnSkill::ENERGY_FULL);
    ASSERT_EQ(guideLayer(), (std::vector<std::string>{"GuideUI_Battle_Skill", "GuideUI_Battle_SkillTip"}));
    EXPECT_TRUE(PlayerGuide::inst().isGuideDone(7));
    // The hole has to match the button exactly, with no margin, since the tap that follows must
    // reach the button through it.
    expectRect(globalRect(*GuideBaseUI::current()->op), globalRect(*hudChild("btnSkill")));

    tapChild("btnSkill"); // through the hole
    runFrames(2);
    EXPECT_TRUE(ctrl().isUseSkill()) << "the skill button took the tap";
    EXPECT_TRUE(guideLayer().empty());
}

// Runs through combinations of mode, chapter, sub-level and finished steps and compares the lowest
// overlay on the layer with the expected one.
TEST_F(GuideBattleTest, WhichStepAChapterOpens) {
    struct Case {
        const char* name;
        int mode;
        int chapter;
        int subLevel;
        std::vector<int> done;
        const char* overlay; // null: none
    };
    // Most rows differ from a neighbour in one condition. The three rows of chapter 1 change the
    // mode alone, and the two of chapter 75 change whether step 9 is done.
    const Case cases[] = {
        {"chapter 1, normal", BattleCtrl::MODE_NORMAL, 1, 1, {1}, "GuideUI_Battle_Shoot"},
        {"chapter 1, endless", BattleCtrl::MODE_ENDLESS, 1, 1, {1}, nullptr},
        {"chapter 1, challenge", BattleCtrl::MODE_TIAOZHAN, 1, 1, {1}, nullptr},
        {"chapter 75", BattleCtrl::MODE_NORMAL, 75, 1, {1, 6}, "GuideUI_Battle_ShootBomb"},
        {"chapter 75, step 9 done", BattleCtrl::MODE_NORMAL, 75, 1, {1, 6, 9}, nullptr},
        {"chapter 13", BattleCtrl::MODE_NORMAL, 13, 1, {1, 6}, "GuideUI_Battle_TrialAmmo"},
        {"chapter 5 of level 1, skill done", BattleCtrl::MODE_NORMAL, 901, 5, {1, 6, 7}, nullptr},
        {"another chapter", BattleCtrl::MODE_NORMAL, 901, 2, {1, 6}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, because showing a step marks it done: the first row finishes step
        // 6, and without the reset the endless row would stay empty for the wrong reason.
        setDone(c.done);
        playChapter(c.mode, c.chapter, c.subLevel);
        const std::vector<std::string> layer = guideLayer();
        if (c.overlay) {
            // front() on an empty vector is undefined, so this has to stop the test first.
            ASSERT_FALSE(layer.empty());
            // The list runs from bottom to top, so the overlay comes first and a tip, where there
            // is one, after it.
            EXPECT_EQ(layer.front(), c.overlay);
        } else {
            // The streamed front() is evaluated only when the expectation fails, and then the
            // layer is not empty.
            EXPECT_TRUE(layer.empty()) << layer.front();
        }
        // The next row opens its own HUD, so this one is closed, and a frame runs before the layer
        // is checked.
        BattleUI::Close();
        runFrames(1);
        EXPECT_TRUE(guideLayer().empty()) << "the HUD's overlay goes with it";
    }
}

TEST_F(GuideBattleTest, TheTrialCardShowsTheShellAndATapAnywhereLoadsIt) {
    setDone({1, 6});
    playChapter(BattleCtrl::MODE_NORMAL, 13);
    auto* card = dynamic_cast<GuideUI_Battle_TrialAmmo*>(GuideBaseUI::current());
    ASSERT_NE(card, nullptr);
    // Chapter 13 offers shell 2, and the icon checked below carries the same number as 02.
    EXPECT_EQ(card->ammoId, 2);
    EXPECT_EQ(card->GetChild("ammo")->icon(), "ui://Tankorb/ammo_icon_02");
    EXPECT_FALSE(card->GetChild("desc")->text().empty());
    EXPECT_FALSE(card->GetChild("btnTrial")->visible());
    EXPECT_FALSE(chapterPanelShown());
    // If shell 2 were loaded already, finding it in use after the tap would prove nothing.
    ASSERT_NE(ctrl().usingAmmoId(), 2);

    touch(screenOfGlobal({60.0f, 1300.0f})); // a corner, far from the card
    runFrames(2);
    EXPECT_EQ(ctrl().usingAmmoId(), 2);
    EXPECT_TRUE(guideLayer().empty());
    EXPECT_TRUE(chapterPanelShown());
    EXPECT_EQ(eventCount("SHOOTED"), 0) << "the tap went to the card";
}

// Neither overlay is opened by a chapter here; each is created directly, and a tap must send
// GUIDE_NEXT, close it and leave the panel shown.
TEST_F(GuideBattleTest, TheGoalAndTrickOverlaysGoOnWithATapAnywhere) {
    struct Case {
        const char* name;
        // A function and not a finished overlay, so that the overlay is built, and hudChild()
        // looked up, inside the loop when the HUD exists.
        std::function<GuideBaseUI*()> open;
        bool hidesPanel;
    };
    const Case cases[] = {
        {"goals", [] { return GuideBaseUI::Open(new GuideUI_Battle_Goal(hudChild("chapterInfo"))); }, true},
        {"tricks", [] { return GuideBaseUI::Open(new GuideUI_Battle_Tricks()); }, false},
    };
    setDone({1, 6, 7});
    // Sub-level 2 of chapter 901 opens no step, so the layer is free for the overlays under test.
    playChapter(BattleCtrl::MODE_NORMAL, 901, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each row, made before the overlay opens, so exactly one GUIDE_NEXT
        // must come from this row.
        testsupport::EventRecorder looks({GameEvents::GUIDE_NEXT});
        ASSERT_NE(c.open(), nullptr);
        runFrames(1);
        // The expected state is the reverse of hidesPanel: the goal overlay hides the chapter
        // panel, the tricks overlay leaves it shown.
        EXPECT_EQ(chapterPanelShown(), !c.hidesPanel);
        const int shots = eventCount("SHOOTED");
        touch(screenOfGlobal({375.0f, 600.0f})); // in the marked area
        runFrames(1);
        EXPECT_EQ(looks.take(), std::vector<std::string>{"GUIDE_NEXT"});
        EXPECT_EQ(eventCount("SHOOTED"), shots) << "the tap went to the overlay";
        EXPECT_TRUE(guideLayer().empty());
        EXPECT_TRUE(chapterPanelShown());
    }
}

TEST_F(GuideBattleTest, ATrialCardForAShellTheConfigurationLacksGoesOnAtOnce) {
    openHud(BattleCtrl::MODE_NORMAL);
    runFrames(1);
    // Steps 9 to 13 are marked as well, so that none of them can take the place of the card and
    // fill the layer that must end empty.
    setDone({1, 6, 7, 9, 10, 11, 12, 13});
    testsupport::EventRecorder looks({GameEvents::GUIDE_NEXT});
    // No shell has the id 99 here, so the card has nothing to offer for trial.
    GuideUI_Battle_TrialAmmo* card = GuideBaseUI::Open(new GuideUI_Battle_TrialAmmo(hudChild("chapterInfo"), 99));
    // No frame has run since Open, so the card must have closed and announced GUIDE_NEXT within
    // that call.
    EXPECT_TRUE(card->hasDispose);
    EXPECT_EQ(looks.take(), std::vector<std::string>{"GUIDE_NEXT"});
    EXPECT_EQ(GuideBaseUI::current(), nullptr);
    runFrames(1);
    EXPECT_TRUE(guideLayer().empty());
    EXPECT_TRUE(chapterPanelShown());
}

TEST_F(GuideBattleTest, TheTrialStepOfAShellTheConfigurationLacksIsPassedWithoutLoopingOrAnOverlay) {
    // Chapter 13 asks for a trial of shell 2, which this configuration does not have.
    editConfig = [](nlohmann::json& kwib) {
        nlohmann::json& ammos = kwib["ammos"];
        for (auto it = ammos.begin(); it != ammos.end(); ++it)
            if ((*it)["id"] == 2) {
                // Erasing invalidates the iterator, so the loop has to be left before its
                // increment.
                ammos.erase(it);
                break;
            }
    };
    setDone({1, 6});
    // The configuration hook is in place before the HUD opens, so the battle starts with shell 2
    // already gone.
    playChapter(BattleCtrl::MODE_NORMAL, 13);
    // The step counts as done although it was not shown. Left open, it would be found again at the
    // next look for a step.
    EXPECT_TRUE(PlayerGuide::inst().isGuideDone(PlayerGuide::GUIDE_BATTLE_AMMO_TRIAL_2));
    EXPECT_TRUE(guideLayer().empty());
    EXPECT_EQ(hudEventCount("GUIDE_SHOW"), 0) << "nothing was shown";
    EXPECT_TRUE(chapterPanelShown());
}

} // namespace
} // namespace Tankorb
