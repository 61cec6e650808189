/*
 * Sets up the skill step around a button finder supplied by the caller.
 */
#include "game/tutorial/GuideUI_Battle_Skill.h"

#include "game/tutorial/GuideUI_Battle_SkillTip.h"

#include <utility>

namespace Tankorb {

GuideUI_Battle_Skill::GuideUI_Battle_Skill(uikit::UiObject* chapterPanel, TargetFn skillButton)
    : GuideUI_Battle(chapterPanel) {
    // Set before createOverlay(), so the finder is in place while the overlay is built.
    target = std::move(skillButton);
    createOverlay("GuideUI_Battle_Skill");
}

BaseSprite* GuideUI_Battle_Skill::createTip() {
    return new GuideUI_Battle_SkillTip(this);
}

} // namespace Tankorb
