/*
 * Runs the main-screen tutorial as a cycle: CheckGuide() takes the next step, filters it through
 * canShow(), marks it done, opens its overlay and announces it, and GUIDE_NEXT leads back into
 * CheckGuide(). guideNow and mainUI are static and can be read without the object, while shown_
 * remembers this object's own overlay so that Dispose() closes that one and no other.
 */
#include "game/menus/MainUI_Guide.h"

#include "engine/core/StaticState.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/events/GameEvents.h"
#include "game/menus/LabTaskList.h"
#include "game/menus/LabTaskUI.h"
#include "game/menus/LaboratoryWin.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/MainUI_BtnsRightTop.h"
#include "game/service/ButtonNeedUserLevel.h"
#include "game/tutorial/GuideUI_Main_LabActivate.h"
#include "game/tutorial/GuideUI_Main_LabOpen.h"
#include "game/tutorial/GuideUI_Main_LabTask.h"
#include "game/tutorial/GuideUI_Main_StartEndlessGame.h"
#include "game/tutorial/GuideUI_Main_StartGame.h"
#include "game/tutorial/PlayerGuide.h"

#include <any>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetMainGuide{[] {
    MainUI_Guide::guideNow = MainUI_Guide::GUIDE_NONE;
    MainUI_Guide::mainUI = nullptr;
}};

// The start group shown now, or null.
MainUI_BtnStartGame* mainGuideStartGroup() {
    // Used by the overlays' target callbacks, which look the screen up at each call instead of
    // keeping a pointer that could outlive it.
    MainUI* ui = MainUI::inst();
    return ui && !ui->hasDispose ? ui->startGames : nullptr;
}
} // namespace

MainUI_Guide::MainUI_Guide(MainUI* mainUI_) {
    mainUI = mainUI_;
    AddEventListener(GameEvents::GUIDE_NEXT, EventListener::Of<&MainUI_Guide::onGuideNext>(this));
    // The first check comes last because it can already open an overlay and send events, so the
    // screen pointer and the listener must be in place.
    CheckGuide();
}

MainUI_Guide::~MainUI_Guide() {
    if (!hasDispose)
        MainUI_Guide::Dispose();
}

// A step number not listed gives false, and CheckGuide() then shows nothing. The cases must match
// those of openOverlay(): a step accepted here but missing there would be marked done and
// announced with no overlay.
bool MainUI_Guide::canShow(int step) {
    switch (step) {
    case PlayerGuide::GUIDE_MAIN_START_GAME:
    case PlayerGuide::GUIDE_MAIN_LAB_OPEN:
        return true;
    case PlayerGuide::GUIDE_MAIN_LAB_ACTIVATE:
        return LaboratoryWin::inst != nullptr;
    case PlayerGuide::GUIDE_MAIN_LAB_TASK:
        return LabTaskUI::inst != nullptr;
    case PlayerGuide::GUIDE_MAIN_START_ENDLESS_GAME:
        return PlayerCashPoint::isEnabled;
    default:
        return false;
    }
}

// Each overlay receives a function that finds its target, not the target itself, because the
// button or window may vanish while the overlay is open. The button finders answer null in that
// case.
GuideBaseUI* MainUI_Guide::openOverlay(int step) {
    switch (step) {
    case PlayerGuide::GUIDE_MAIN_START_GAME:
        return GuideBaseUI::Open(new GuideUI_Main_StartGame([]() -> uikit::UiObject* {
            MainUI_BtnStartGame* group = mainGuideStartGroup();
            return group ? group->btnStart : nullptr;
        }));
    case PlayerGuide::GUIDE_MAIN_START_ENDLESS_GAME:
        return GuideBaseUI::Open(new GuideUI_Main_StartEndlessGame([]() -> uikit::UiObject* {
            MainUI_BtnStartGame* group = mainGuideStartGroup();
            return group ? group->btnEndless : nullptr;
        }));
    case PlayerGuide::GUIDE_MAIN_LAB_OPEN:
        return GuideBaseUI::Open(new GuideUI_Main_LabOpen([]() -> uikit::UiObject* {
            MainUI* ui = MainUI::inst();
            // Each link is tested before the next is followed, since the screen, its right column
            // and the button can each be absent.
            return ui && !ui->hasDispose && ui->rightBtns && ui->rightBtns->btnLab ? ui->rightBtns->btnLab->obj
                                                                                   : nullptr;
        }));
    case PlayerGuide::GUIDE_MAIN_LAB_ACTIVATE:
        return GuideBaseUI::Open(new GuideUI_Main_LabActivate([]() -> uikit::UiObject* {
            return LaboratoryWin::inst ? LaboratoryWin::inst->btnActivate : nullptr;
        }));
    case PlayerGuide::GUIDE_MAIN_LAB_TASK:
        return GuideBaseUI::Open(new GuideUI_Main_LabTask([] {
            // Stays as built by default when the task screen or its list is gone.
            GuideBaseUI::Area area;
            if (LabTaskUI::inst && LabTaskUI::inst->taskList) {
                const LabTaskList::Area row = LabTaskUI::inst->taskList->getGuideArea();
                area = {row.position, row.size};
            }
            return area;
        }));
    default:
        return nullptr;
    }
}

void MainUI_Guide::CheckGuide() {
    if (hasDispose)
        return;
    // Cleared before the tutorial is asked, so a step that cannot be shown leaves guideNow at 0
    // instead of at the previous step.
    guideNow = GUIDE_NONE;
    shown_ = nullptr;
    const int step = PlayerGuide::inst().GetNextGuideMain();
    if (!canShow(step))
        return;
    // Done before the overlay opens: anything the opening sets off that asks the tutorial to go
    // on finds this step behind it.
    PlayerGuide::inst().SetGuideDone(step);
    // Set before the overlay opens, so code that runs during the opening already reads the new
    // step.
    guideNow = step;
    shown_ = openOverlay(step);
    DispatchEvent(GameEvents::GUIDE_SHOW, std::any(step));
}

void MainUI_Guide::onGuideNext() {
    if (hasDispose)
        return;
    // The old step's GUIDE_DONE goes out before CheckGuide() can send GUIDE_SHOW for the next one,
    // so listeners get the two in that order.
    DispatchEvent(GameEvents::GUIDE_DONE);
    CheckGuide();
}

void MainUI_Guide::Dispose() {
    if (hasDispose)
        return;
    // The overlay of a step this screen opened does not outlive it.
    if (shown_ && GuideBaseUI::current() == shown_)
        shown_->hide({});
    shown_ = nullptr;
    // The statics outlive this object; left alone, mainUI would go on pointing at the closed
    // screen.
    guideNow = GUIDE_NONE;
    mainUI = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb
