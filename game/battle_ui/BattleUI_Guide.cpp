#include "game/battle_ui/BattleUI_Guide.h"

#include "game/events/GameEvents.h"

namespace Tankorb {

BattleUI_Guide::BattleUI_Guide() {
    AddEventListener(GameEvents::GUIDE_NEXT, EventListener::Of<&BattleUI_Guide::onGuideNext>(this));
}

void BattleUI_Guide::onGuideNext() {
    // Whatever opens next, the step that was open is over.
    DispatchEvent(GameEvents::GUIDE_DONE);
}

} // namespace Tankorb
