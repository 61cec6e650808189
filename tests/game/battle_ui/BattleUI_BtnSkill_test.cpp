// The skill button: the energy a clearing adds (capped per clearing, unbounded in store), the
// gauge that shows at most full, the tap with and without enough energy, the free skill for a
// video, and the look of the run's skill.
#include "game/battle_ui/BattleUI_BtnSkill.h"

#include "game/battle_ui/BattleUI.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/ui/LayerManager.h"
#include "support/BattleHudFixture.h"
#include "uikit/UiGraph.h"
#include "uikit/UiImage.h"
#include "uikit/UiTransition.h"

#include <string>

namespace Tankorb {
namespace {

// Plays the skill button inside a whole battle HUD and reads the result from three places: the
// stored energy, the battle's skill state and the parts drawn on the button. The energy is static
// and belongs to no single HUD, so a test sets it before openHud() and the new button starts from
// it. loadChapter() then gives the shells, and a clearing, a tap or a shot changes energy and
// look. Tests that loop over HUDs close theirs at the end of each pass, so the next starts with a
// new one.
class BattleUIBtnSkillTest : public testsupport::BattleHudFixture {
protected:
    void SetUp() override {
        BattleHudFixture::SetUp();
        // The chapter's number is 900 plus its shells, so 902 starts with 2 and 906 with 6; the
        // tests choose their shell count through it.
        for (int shells : {2, 6})
            addChapter(900 + shells, shells, 1,
                       chapterTemplate(
                           {platformNode("deck", {1.4f, 0.1f, 0.4f}, {0, 0.05f, 0}),
                            goalNode("wood", "kwib_goal_wood", {0.12f, 0.12f, 0.12f}, {0.5f, 0.16f, 0})}));
    }
    [[nodiscard]] static float fill() {
        return hudChild("btnSkill/energy")->as<uikit::UiImage>()->fillAmount();
    }
    [[nodiscard]] static bool offerShown() {
        return hudChild("btnSkill/play")->visible() && hudChild("btnSkill/freeSkill")->visible();
    }
    [[nodiscard]] static engine::GameObject* effectShown() {
        return hudChild("btnSkill/effect")->as<uikit::UiGraph>()->heldObject();
    }
};

TEST_F(BattleUIBtnSkillTest, AClearingAddsAtMostTheCapAndTheGaugeShowsAtMostFull) {
    // The rows fit 9 energy for each shell left, at most 36 a clearing: 6 shells give 54, cut to
    // 36, so 90 becomes 126 and 0 becomes 36; 2 shells give 18, so 50 becomes 68. The store keeps
    // the 126, while the gauge stops at 1.0.
    struct Case {
        int before, shellsLeft, after;
        float gauge;
        bool dark;
    };
    for (const Case& c : {Case{90, 6, 126, 1.0f, false}, // 54 capped to 36
                          Case{0, 6, 36, 0.36f, true}, Case{50, 2, 68, 0.68f, true}}) {
        SCOPED_TRACE(c.before);
        BattleUI_BtnSkill::SetEnergy(c.before);
        openHud(BattleCtrl::MODE_TIAOZHAN);
        loadChapter(900 + c.shellsLeft);
        EXPECT_NEAR(fill(), std::min(1.0f, c.before / 100.0f), 1e-5f);
        ctrl().doChapterSucc();
        ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_CLEAR") > 0; }, 2.0));
        runFrames(2); // the glow's template arrives
        EXPECT_EQ(BattleUI_BtnSkill::Energy(), c.after);
        EXPECT_NEAR(hud().btnSkill->gauge(), c.gauge, 1e-5f);
        EXPECT_NEAR(fill(), c.gauge, 1e-5f);
        EXPECT_EQ(hudChild("btnSkill/dark")->visible(), c.dark);
        // Filling up lights the button.
        EXPECT_EQ(effectShown() != nullptr, c.gauge >= 1.0f);
        if (effectShown()) {
            EXPECT_EQ(effectShown()->name(), "Effect_tankAtBirth");
        }
        BattleUI::Close();
        // Without this the CHAPTER_CLEAR of one pass would end the next pass's wait at once,
        // before its own clearing.
        events.clear();
    }
}

TEST_F(BattleUIBtnSkillTest, ATapWithTooLittleEnergyShowsTheTipAndChangesNothing) {
    // Ads on and no video ready: no free skill on offer.
    GameCtrl::isAdEnabled = true;
    BattleUI_BtnSkill::SetEnergy(99);
    openHud(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(906);
    ASSERT_EQ(LayerManager::getInst().childCount(LayerManager::TopTop), 0);
    tapChild("btnSkill");
    ASSERT_EQ(LayerManager::getInst().childCount(LayerManager::TopTop), 1);
    uikit::UiObject* tip = BaseComponent::GetChild(
        LayerManager::getInst().getLayer(LayerManager::TopTop)->getChildAt(0), "win/tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), GameStrings::Get("needMoreEnergy"));
    // A missing text could be empty on both sides of the comparison above and still match.
    EXPECT_FALSE(GameStrings::Get("needMoreEnergy").empty());
    EXPECT_EQ(BattleUI_BtnSkill::Energy(), 99);
    EXPECT_FALSE(ctrl().isUseSkill());
    // The tip is a short one.
    runSeconds(BattleUI_BtnSkill::TIP_SECONDS + 0.5);
    EXPECT_EQ(LayerManager::getInst().childCount(LayerManager::TopTop), 0);
}

TEST_F(BattleUIBtnSkillTest, ATapWithAFullGaugeArmsTheSkillAndTheShotPutsTheGaugeBack) {
    GameCtrl::isAdEnabled = true;
    BattleUI_BtnSkill::SetEnergy(100);
    openHud(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(906);
    // Counted beforehand because GUIDE_NEXT may already have been sent by now; only the increase
    // belongs to the tap.
    const int looks = hudEventCount("GUIDE_NEXT");
    tapChild("btnSkill");
    runFrames(2); // the burst's template arrives
    EXPECT_TRUE(ctrl().isUseSkill());
    EXPECT_EQ(ctrl().useSkillCount(), 1);
    // The stored energy is gone at the tap, before a shell is fired; the drawn gauge is looked at
    // only after the shot.
    EXPECT_EQ(BattleUI_BtnSkill::Energy(), 0);
    EXPECT_EQ(hudEventCount("GUIDE_NEXT"), looks + 1);
    ASSERT_NE(effectShown(), nullptr);
    EXPECT_EQ(effectShown()->name(), "Effect_Skill_button");
    // A second tap while the skill is in use does nothing, not even the tip.
    tapChild("btnSkill");
    EXPECT_EQ(ctrl().useSkillCount(), 1);
    EXPECT_EQ(LayerManager::getInst().childCount(LayerManager::TopTop), 0);
    // The skill shot empties the gauge on the button.
    touch({150.0f, 650.0f});
    ASSERT_TRUE(runUntil([&] { return eventCount("SHOOTED") > 0; }, 1.0));
    EXPECT_FALSE(hudChild("btnSkill/effect")->visible());
    EXPECT_NEAR(fill(), 0.0f, 1e-5f);
    EXPECT_TRUE(hudChild("btnSkill/dark")->visible());
}

TEST_F(BattleUIBtnSkillTest, TheVideoOffersAFreeSkillWhileTheGaugeIsNotFull) {
    // With ads off every video is ready and counts as watched at once.
    GameCtrl::isAdEnabled = false;
    // 40 takes the video's way and 100 the gauge's. Both end with the skill in use and the energy
    // at 0, so the free skill also uses up the 40 already gathered.
    for (const int energy : {40, 100}) {
        SCOPED_TRACE(energy);
        BattleUI_BtnSkill::SetEnergy(energy);
        openHud(BattleCtrl::MODE_TIAOZHAN);
        loadChapter(906);
        EXPECT_EQ(offerShown(), energy < 100);
        EXPECT_EQ(hud().btnSkill->isVideoOfferShown(), energy < 100);
        const int looks = hudEventCount("GUIDE_NEXT");
        tapChild("btnSkill");
        EXPECT_TRUE(ctrl().isUseSkill());
        EXPECT_EQ(BattleUI_BtnSkill::Energy(), 0);
        EXPECT_FALSE(offerShown());
        // Only the tap of a full gauge is a tutorial step.
        EXPECT_EQ(hudEventCount("GUIDE_NEXT"), looks + (energy < 100 ? 0 : 1));
        BattleUI::Close();
    }
}

TEST_F(BattleUIBtnSkillTest, TheButtonShowsTheRunsSkillAndHidesWithoutShells) {
    for (const bool robot : {false, true}) {
        SCOPED_TRACE(robot);
        BattleCtrl::RunSettings run;
        run.robot = robot;
        openHud(BattleCtrl::MODE_TIAOZHAN, run);
        loadChapter(902);
        EXPECT_EQ(controllerOf("btnSkill", "skill")->selectedIndex(), robot ? 1 : 0);
        EXPECT_EQ(hudChild("btnSkill")->as<uikit::UiComponent>()->getTransition("turn")->isPlaying(), !robot);
        EXPECT_TRUE(hudChild("btnSkill")->visible());
        for (int i = 0; i < 2; ++i) {
            // Waiting for canShoot() before each touch keeps the second shot from being asked for
            // while the first still blocks shooting. The shells go 2, 1, 0, and at 0 the button
            // hides until FuHuo() brings new ones.
            ASSERT_TRUE(runUntil([&] { return ctrl().canShoot(); }, 2.0));
            touch({150.0f, 650.0f});
            ASSERT_TRUE(runUntil([&, i] { return ctrl().ammoCount() == 1 - i; }, 1.0));
        }
        EXPECT_FALSE(hudChild("btnSkill")->visible());
        ctrl().FuHuo();
        EXPECT_TRUE(hudChild("btnSkill")->visible());
        BattleUI::Close();
    }
}

TEST_F(BattleUIBtnSkillTest, TheTutorialsFillMakesTheGaugeFullAndEndsASkillInUse) {
    BattleUI_BtnSkill::SetEnergy(10);
    openHud(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(906);
    // A skill in use at energy 10 gives SetEnergyFullForGuide() both things to change. It sets the
    // energy to 100 rather than adding to the 10, and no frame runs before the checks, so the
    // gauge and the dark cover must change within the call itself.
    ctrl().UseSkill(false);
    hud().btnSkill->SetEnergyFullForGuide();
    EXPECT_EQ(BattleUI_BtnSkill::Energy(), 100);
    EXPECT_FALSE(ctrl().isUseSkill());
    EXPECT_NEAR(fill(), 1.0f, 1e-5f);
    EXPECT_FALSE(hudChild("btnSkill/dark")->visible());
}

} // namespace
} // namespace Tankorb
