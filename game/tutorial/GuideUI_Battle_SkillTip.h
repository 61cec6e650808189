// The tip of the skill step: the hand on the skill button and, in the graph "skill", the skill of
// this battle: the laboratory robot at home (the effect "Robot_home", SCALE_ROBOT UI units per
// unit) with the robot lab's description in "desc" when the battle uses the robot, otherwise the
// hole skill (the battle effect "Effect_Skill_Hole", SCALE_HOLE).
#pragma once

#include "game/tutorial/GuideBaseUITip.h"
#include "game/tutorial/GuideUI_Battle_Skill.h"

#include <memory>

namespace Tankorb {

class UiGraphEffect;

class GuideUI_Battle_SkillTip : public GuideBaseUITip<GuideUI_Battle_Skill> {
public:
    static constexpr float SCALE_ROBOT = 160.0f;
    static constexpr float SCALE_HOLE = 240.0f;

    explicit GuideUI_Battle_SkillTip(GuideUI_Battle_Skill* overlay);

    void Dispose() override;

    // The effect shown ("Robot_home" or "Effect_Skill_Hole"), empty before it is asked for.
    std::string effectName;

protected:
    void onUIComlete() override;

private:
    UiGraphEffect* effects_ = nullptr; // a child component
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Tankorb
