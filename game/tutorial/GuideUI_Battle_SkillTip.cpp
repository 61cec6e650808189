/*
 * Fills the skill step's tip with the text and effect that match the current battle. onUIComlete()
 * chooses between robot and hole skill, then requests the effect's prefab from GameCtrl; the
 * callback shows it in the graph at a depth worked out from the graph's height. The request may be
 * answered after the tip is gone, so alive_ ties the callback to the tip's life.
 */
#include "game/tutorial/GuideUI_Battle_SkillTip.h"

#include "engine/render/GlRenderTargets.h"
#include "game/battle/BattleCtrl.h"
#include "game/config/DOLab.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerLab.h"
#include "game/ui/UiGraphEffect.h"
#include "uikit/UiGraph.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace Tankorb {
namespace {
// The distance in front of a graph's texture camera at which one unit spans `uiScale` UI units
// of a graph `graphHeight` high.
float guideSkillTipDepth(float graphHeight, float uiScale) {
    const float halfFov = glm::radians(engine::GlRenderTargets::kFieldOfView) * 0.5f;
    if (!(uiScale > 0.0f) || !(graphHeight > 0.0f))
        return 1.0f;
    // The view spans 2 * depth * tan(halfFov) units vertically. A graph 320 high at 160 UI units
    // per unit must span 2 units, so the depth is 1 / tan(halfFov).
    return graphHeight / (2.0f * std::tan(halfFov) * uiScale);
}
} // namespace

GuideUI_Battle_SkillTip::GuideUI_Battle_SkillTip(GuideUI_Battle_Skill* overlay) : GuideBaseUITip(overlay) {
    createTip("GuideUI_Battle_SkillTip");
}

void GuideUI_Battle_SkillTip::onUIComlete() {
    GuideBaseUITip::onUIComlete();
    if (hasDispose)
        return;
    const BattleCtrl* battle = BattleCtrl::inst();
    const bool robot = battle && battle->isUsingRobot();
    const PlayerLab::Info* robotLab = robot ? PlayerLab::Robot() : nullptr;
    if (uikit::UiObject* desc = GetChild("desc")) {
        desc->setVisible(robotLab && robotLab->lab);
        if (robotLab && robotLab->lab)
            desc->setText(robotLab->lab->desc());
    }
    auto* graph = GetChild("skill") ? GetChild("skill")->as<uikit::UiGraph>() : nullptr;
    GameCtrl* ctrl = GameCtrl::inst();
    if (!graph || !ctrl)
        return;
    effectName = std::string(robot ? AssetNames::EFFECT_ROBOT_HOME : AssetNames::EFFECT_SKILL_HOLE);
    effects_ = AddComp(new UiGraphEffect("GuideUI_Battle_SkillTip_effects"));
    const float scale = robot ? SCALE_ROBOT : SCALE_HOLE;
    std::weak_ptr<bool> alive = alive_;
    auto show = [this, alive, graph, scale](TemplatePtr effect) {
        // The token is tested first: once it has expired, `this` may be deleted, and the short
        // circuit keeps its members from being read.
        if (alive.expired() || hasDispose || !effect || !effects_)
            return;
        effects_->Show(*graph, *effect, glm::vec3(0.0f, 0.0f, guideSkillTipDepth(graph->height(), scale)));
    };
    if (robot)
        ctrl->GetEffectPrefab(effectName, show);
    else
        ctrl->GetBattleEffectPrefab(effectName, show);
}

void GuideUI_Battle_SkillTip::Dispose() {
    if (hasDispose)
        return;
    // Expires the token held by a pending prefab callback, which then returns without showing
    // anything.
    alive_.reset();
    effects_ = nullptr;
    GuideBaseUITip::Dispose();
}

} // namespace Tankorb
