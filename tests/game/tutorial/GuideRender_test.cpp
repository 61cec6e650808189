// The tutorial's overlays as the player sees them, drawn through OpenGL: the shade darkens the
// screen, and the hole over the step's control shows it as it is. Steps 1 (the start button),
// 6 (the shooting area) and 7 (the skill button), in both languages. Each probe compares the
// same pixel with and without the overlay. The trial card shades the battle round its card.
// Set TANKORB_SAVE_SHOTS to a folder to keep the pictures.
#include "engine/render/GlRenderer.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/SceneBehaviours.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/BattleUI_AmmoCount.h"
#include "game/battle_ui/BattleUI_BtnSkill.h"
#include "game/battle_ui/BattleUI_ChapterInfo.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/menus/MainUI.h"
#include "game/service/SignWin.h"
#include "game/tutorial/GuideBaseUI.h"
#include "game/tutorial/GuideUI_Battle_Shoot.h"
#include "game/tutorial/GuideUI_Battle_Skill.h"
#include "game/tutorial/GuideUI_Battle_TrialAmmo.h"
#include "game/tutorial/GuideUI_Main_StartGame.h"
#include "game/tutorial/PlayerGuide.h"
#include "game/ui/BaseComponent.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiRoot.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Tankorb {
namespace {

class GuideRenderTest : public testsupport::UiRenderFixture {
protected:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped())
            return;
        engine::GameObject& camera = scene().createObject("Main Camera");
        // A plain bright backdrop, so that the shade shows plainly wherever it lies.
        camera.data() = {{"camera", {{"clearColor", {0.45, 0.85, 0.35, 1}}}}};
        RegisterSceneBehaviours();
        GameCtrl::firstStartLanguage = "en";
        scene().createObject("GameCtrl").addBehaviour<GameCtrl>();
        ASSERT_NE(GameCtrl::inst(), nullptr);
        SignWin::set_showed(true);
    }
    void TearDown() override {
        if (GuideBaseUI* open = GuideBaseUI::current())
            open->hide({});
        screen.reset();
        hud.reset();
        BaseComponent::ReleaseDisposed();
        UiRenderFixture::TearDown();
    }
    engine::GlRenderer::Capture draw(const std::string& shot, int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            uikit::UiRoot::inst().update(1.0f / 60.0f);
        }
        return drawFrame(shot.c_str());
    }
    [[nodiscard]] static int luma(glm::u8vec4 p) { return p.r + p.g + p.b; }
    [[nodiscard]] static std::string rgb(glm::u8vec4 p) {
        return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
    }
    // The design point at the middle of `o`.
    [[nodiscard]] static glm::vec2 middleOf(const uikit::UiObject& o) {
        return o.localToGlobal(o.size() * 0.5f) / uikit::UiRoot::inst().size() * glm::vec2(750.0f, 1334.0f);
    }
    // Inside the hole the pixel is as without the overlay; outside it is much darker.
    void expectHole(const engine::GlRenderer::Capture& plain, const engine::GlRenderer::Capture& guided,
                    glm::vec2 inside, std::initializer_list<glm::vec2> outside) {
        const glm::u8vec4 a = at(plain, inside.x, inside.y), b = at(guided, inside.x, inside.y);
        EXPECT_NEAR(luma(a), luma(b), 24) << "inside the hole at " << inside.x << "," << inside.y << ": "
                                          << rgb(a) << " / " << rgb(b);
        for (const glm::vec2 p : outside) {
            const glm::u8vec4 c = at(plain, p.x, p.y), d = at(guided, p.x, p.y);
            EXPECT_LT(luma(d) * 2, luma(c)) << "shaded at " << p.x << "," << p.y << ": " << rgb(c) << " / " << rgb(d);
        }
    }

    std::unique_ptr<MainUI> screen;
    std::unique_ptr<BattleUI> hud;
};

TEST_F(GuideRenderTest, TheStartStepShadesTheMainScreenButTheStartButton) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        GameCtrl::InitLanguage(lang);
        // The screen alone, then a fresh install's first main screen.
        for (int id = 1; id <= PlayerGuide::GUID_COUNT; ++id)
            PlayerGuide::inst().guides[id] = true;
        screen = std::make_unique<MainUI>();
        const engine::GlRenderer::Capture plain = draw(std::string("guide_main_plain_") + lang);
        screen.reset();
        BaseComponent::ReleaseDisposed();
        PlayerGuide::inst().guides[PlayerGuide::GUIDE_MAIN_START_GAME] = false;
        screen = std::make_unique<MainUI>();
        ASSERT_NE(GuideUI_Main_StartGame::inst, nullptr);
        const engine::GlRenderer::Capture guided = draw(std::string("guide_step1_") + lang);

        // The start button: x 145..605, y 930..1080.
        expectHole(plain, guided, {200, 960},
                   {{375, 250}, {120, 1000}, {640, 1000}, {375, 1250}, {90, 420}});
        const glm::u8vec4 button = at(guided, 200, 960);
        EXPECT_GT(button.r, 220) << rgb(button);
        EXPECT_GT(button.r, button.b + 120) << "the orange button shows through: " << rgb(button);
        int gold = 0; // the frame round the hole
        for (float x = 150; x < 600; x += 2) {
            const glm::u8vec4 p = at(guided, x, 925);
            gold += p.r > 200 && p.g > 160 && p.b < 140 ? 1 : 0;
        }
        EXPECT_GT(gold, 100);
        screen.reset();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(GuideRenderTest, TheShotAndSkillStepsShadeTheBattleButTheirControls) {
    BattleCtrl::mode = BattleCtrl::MODE_NORMAL;
    hud = std::make_unique<BattleUI>(1);
    ASSERT_NE(hud->mainView, nullptr);
    BaseComponent::GetChild(hud->mainView, "btnSkill")->setVisible(true); // no battle: shown by hand
    uikit::UiObject* panel = hud->chapterInfo ? hud->chapterInfo->obj : nullptr;
    const engine::GlRenderer::Capture plain = draw("guide_battle_plain");

    GuideBaseUI::Open(new GuideUI_Battle_Shoot(panel, [this]() -> uikit::UiObject* {
        return hud && hud->ammoCount ? hud->ammoCount->obj : nullptr;
    }));
    const engine::GlRenderer::Capture shot = draw("guide_step6");
    ASSERT_NE(GuideBaseUI::current(), nullptr);
    const glm::vec2 field = middleOf(*GuideBaseUI::current()->op);
    // The field is clear; round it, below the counter and beside the field, the backdrop is shaded.
    expectHole(plain, shot, field + glm::vec2(0.0f, 150.0f), {{375, 1250}, {742, 700}, {8, 700}, {375, 1320}});
    EventManager::GetInstance().DispatchEvent(GameEvents::GUIDE_DONE);

    uikit::UiObject* skill = BaseComponent::GetChild(hud->mainView, "btnSkill");
    GuideBaseUI::Open(new GuideUI_Battle_Skill(panel, [skill] { return skill; }));
    const engine::GlRenderer::Capture skillStep = draw("guide_step7");
    const glm::vec2 button = middleOf(*skill);
    // Beside the hand, on the button's dark face; the backdrop round it is shaded.
    expectHole(plain, skillStep, button + glm::vec2(-55.0f, -30.0f), {{375, 667}, {375, 1300}, {100, 900}});
    EventManager::GetInstance().DispatchEvent(GameEvents::GUIDE_DONE);

    // The trial card: no hole, a cream card with the shell's picture over the shaded battle.
    GuideBaseUI::Open(new GuideUI_Battle_TrialAmmo(panel, 2));
    const engine::GlRenderer::Capture card = draw("guide_step10");
    const glm::u8vec4 face = at(card, 160, 880);
    EXPECT_GT(face.r, 230) << "the card's face: " << rgb(face);
    EXPECT_GT(face.g, 200) << rgb(face);
    for (const glm::vec2 p : {glm::vec2(40, 200), glm::vec2(700, 1250), glm::vec2(375, 1200)}) {
        const glm::u8vec4 c = at(plain, p.x, p.y), d = at(card, p.x, p.y);
        EXPECT_LT(luma(d) * 2, luma(c)) << "shaded at " << p.x << "," << p.y;
    }
    int red = 0; // shell 2, the red blast shell, in the middle of the card
    for (float x = 275; x < 475; x += 3)
        for (float y = 510; y < 710; y += 3) {
            const glm::u8vec4 p = at(card, x, y);
            red += p.r > p.g + 60 && p.r > p.b + 60 ? 1 : 0;
        }
    EXPECT_GT(red, 50);
}

} // namespace
} // namespace Tankorb
