#include "game/menus/MainUI_Guide.h"

#include "engine/core/StaticState.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/events/GameEvents.h"
#include "game/menus/LaboratoryWin.h"

#include <any>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetMainGuide{[] {
    MainUI_Guide::guideNow = MainUI_Guide::GUIDE_NONE;
    MainUI_Guide::mainUI = nullptr;
    MainUI_Guide::tutorial = {};
}};
} // namespace

MainUI_Guide::MainUI_Guide(MainUI* mainUI_) {
    mainUI = mainUI_;
    AddEventListener(GameEvents::GUIDE_NEXT, EventListener::Of<&MainUI_Guide::onGuideNext>(this));
    CheckGuide();
}

MainUI_Guide::~MainUI_Guide() {
    if (!hasDispose)
        MainUI_Guide::Dispose();
}

bool MainUI_Guide::canShow(int step) {
    switch (step) {
    case GUIDE_MAIN_START_GAME:
    case GUIDE_MAIN_LAB_OPEN:
        return true;
    case GUIDE_MAIN_LAB_ACTIVATE:
        return LaboratoryWin::inst != nullptr;
    case GUIDE_MAIN_LAB_TASK:
        return tutorial.isLabTaskOpen && tutorial.isLabTaskOpen();
    case GUIDE_MAIN_START_ENDLESS_GAME:
        return PlayerCashPoint::isEnabled;
    default:
        return false;
    }
}

void MainUI_Guide::CheckGuide() {
    if (hasDispose)
        return;
    guideNow = GUIDE_NONE;
    if (!tutorial.GetNextGuideMain || !tutorial.ShowGuide)
        return;
    const int step = tutorial.GetNextGuideMain();
    if (!canShow(step))
        return;
    guideNow = step;
    tutorial.ShowGuide(step);
    DispatchEvent(GameEvents::GUIDE_SHOW, std::any(step));
    if (tutorial.SetGuideDone)
        tutorial.SetGuideDone(step);
}

void MainUI_Guide::onGuideNext() {
    if (hasDispose)
        return;
    DispatchEvent(GameEvents::GUIDE_DONE);
    CheckGuide();
}

void MainUI_Guide::Dispose() {
    if (hasDispose)
        return;
    guideNow = GUIDE_NONE;
    mainUI = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb
