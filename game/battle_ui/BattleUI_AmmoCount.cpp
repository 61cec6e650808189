/*
 * Rewrites the counter's text and colour from the battle controller's shell count, once on
 * construction and again at each of three battle events.
 */
#include "game/battle_ui/BattleUI_AmmoCount.h"

#include "game/battle/BattleCtrl.h"
#include "game/events/GameEvents.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <fmt/format.h>
#include <string>

namespace Tankorb {

BattleUI_AmmoCount::BattleUI_AmmoCount(uikit::UiObject* obj) : BaseComponent(obj) {
    for (std::string_view name : {GameEvents::CHAPTER_LOADED, GameEvents::FU_HUO, GameEvents::SHOOTED})
        AddEventListener(name, EventListener::Of<&BattleUI_AmmoCount::refresh>(this));
    refresh();
}

void BattleUI_AmmoCount::refresh() {
    if (const BattleCtrl* ctrl = BattleCtrl::inst())
        show(ctrl->ammoCount());
}

void BattleUI_AmmoCount::show(int ammoCount) {
    if (!obj)
        return;
    obj->setText(fmt::format("x{}", ammoCount));
    // With 4 shells the page is 0, with 3 it is 1. A UI without this controller still gets the
    // text.
    if (uikit::UiController* color = comp ? comp->getController("color") : nullptr)
        color->setSelectedIndex(ammoCount < FEW_SHELLS ? 1 : 0);
}

} // namespace Tankorb
