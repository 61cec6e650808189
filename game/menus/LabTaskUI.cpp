/*
 * Keeps a single self-owned task screen and drives it from opening to the end of an activation.
 * The constructor hands the object to the holder labTaskUIOpen and starts an asynchronous build;
 * onUIComplete then looks up the children, wires buttons and events, and publishes inst last.
 * Bottle changes come back as events to refreshBottles, and taken rewards to onGetAward. A click
 * on the activate button asks PlayerLab to activate, swaps the robot model and hands over to an
 * overlay, whose end callback opens the next window and closes this one. Callbacks that may arrive
 * late test hasDispose first.
 */
#include "game/menus/LabTaskUI.h"

#include "engine/core/StaticState.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/events/GameEvents.h"
#include "game/menus/LabActivateUI.h"
#include "game/menus/LabCongratulationWin.h"
#include "game/menus/LabGraphModel.h"
#include "game/menus/LabTaskAwardInfo.h"
#include "game/menus/LabTaskGetAwardAnim.h"
#include "game/menus/LabTaskList.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "game/tutorial/PlayerGuide.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"
#include "uikit/UiLoader.h"
#include "uikit/UiObject.h"

#include <memory>
#include <string>

namespace Tankorb {
namespace {

// The open screen; it owns itself from its constructor to its Close. Never destroyed at exit: a
// screen's destructor reaches the UI root and the event bus, which may be gone by then (a game
// closed on this screen); StaticState resets it.
std::unique_ptr<LabTaskUI>& labTaskUIOpen() {
    static auto* open = new std::unique_ptr<LabTaskUI>();
    return *open;
}

// Moving the owner out first leaves the holder empty while Dispose runs. The screen is deleted at
// the end of the if, not queued with DeleteLater as in Close.
engine::StaticState::Registrar resetLabTaskUI{[] {
    if (std::unique_ptr<LabTaskUI> open = std::move(labTaskUIOpen()))
        open->Dispose();
    LabTaskUI::inst = nullptr;
}};

// The robot in the head's graph "show": offset from the centre (UI units, y up), UI units per
// model unit.
constexpr glm::vec2 LAB_TASK_UI_MODEL_OFFSET{10.0f, 0.0f};
constexpr float LAB_TASK_UI_MODEL_SCALE = 130.0f;

} // namespace

// The previous screen leaves the holder before this one enters it. A plain reset(this) would
// delete the old object on the spot, perhaps while one of its own callbacks is still on the stack;
// DeleteLater postpones that. The child pointers stay null until onUIComplete has run.
LabTaskUI::LabTaskUI() {
    if (std::unique_ptr<LabTaskUI> previous = std::move(labTaskUIOpen())) {
        previous->Dispose();
        BaseComponent::DeleteLater(std::move(previous));
    }
    labTaskUIOpen().reset(this);
    createUIAsync("Tankorb", "LabTaskUI", [this] { onUIComplete(); });
}

// The comparison matters because a replaced screen is deleted late, when inst may already point to
// its successor.
LabTaskUI::~LabTaskUI() {
    if (inst == this)
        inst = nullptr;
}

void LabTaskUI::onUIComplete() {
    PlayerLab& lab = PlayerLab::inst();
    // No row for the current id leaves doLab null. The screen still opens, with an empty icon and
    // name and the activate button disabled.
    doLab = DataConfig::GetLab(lab.doingId());
    if (doLab && !lab.GetAutoShowHelp(doLab->id))
        lab.SetAutoShowHelp(doLab->id);

    if (uikit::UiObject* back = GetChild("btnBack"))
        back->onClick([this] { Close(); });
    if (uikit::UiObject* help = GetChild("btnHelp"))
        help->setVisible(false);
    if (uikit::UiObject* icon = GetChild("head/labIcon"))
        icon->setIcon(doLab ? TankorbUI::UI_ItemUrl(doLab->icon) : std::string());
    if (uikit::UiObject* labName = GetChild("head/labName"))
        labName->setText(doLab ? doLab->name() : std::string());

    energyCount = GetChild("head/energyCount");
    btns = GetChild("head/btns");
    if (auto* btnsComp = btns ? btns->as<uikit::UiComponent>() : nullptr)
        ctrlAd = btnsComp->getController("ad");
    if (ctrlAd)
        ctrlAd->setSelectedIndex(0);
    // The button may be wrapped in a loader, so the click and the title go to the loaded
    // component. A holder that is no loader serves as the button itself.
    if (uikit::UiObject* holder = GetChild("head/btns/btnActivate")) {
        auto* loader = holder->as<uikit::UiLoader>();
        btnActivate = loader ? loader->component() : holder;
    }
    if (btnActivate)
        btnActivate->onClick([this] { onClickActivate(); });

    // The robot video, while the robot lab is locked and not lent already.
    const PlayerLab::Info* robot = PlayerLab::Robot();
    uikit::UiObject* btnPlay = GetChild("head/btns/btnPlay");
    // The video is offered only when all four conditions hold; otherwise the play button, if
    // present, is hidden and ad stays null.
    if (robot && robot->isLocked && lab.usingId_AD() != PlayerLab::ID_ROBOT && btnPlay) {
        ad = AddComp(new AD_VideoButtion(
            btnPlay, std::string(AdNames::VIDEO_ROBOT_FREE_USE),
            [this](bool watched) {
                // An unfinished video lends nothing, and a result that arrives after disposal is
                // dropped before the controls are touched.
                if (!watched || hasDispose)
                    return;
                PlayerLab::inst().set_usingId_AD(PlayerLab::ID_ROBOT);
                if (ctrlAd)
                    ctrlAd->setSelectedIndex(0);
                if (ad)
                    ad->SetVisible(false);
            },
            [this](bool ready) {
                // Page 1 offers the video, page 0 does not. The loan is checked again here, so a
                // later ready report cannot bring the offer back once the robot has been lent.
                if (ctrlAd && !hasDispose)
                    ctrlAd->setSelectedIndex(
                        ready && PlayerLab::inst().usingId_AD() != PlayerLab::ID_ROBOT ? 1 : 0);
            }));
        ad->AutoRefresh();
    } else if (btnPlay) {
        btnPlay->setVisible(false);
    }

    models_ = AddComp(new LabGraphModel("LabTaskUI_models"));
    if (uikit::UiObject* show = GetChild("head/show"))
        models_->Show(show->as<uikit::UiGraph>(), LabGraphModel::Source::General,
                      std::string(AssetNames::EFFECT_ROBOT_CHILD_IDLE), LAB_TASK_UI_MODEL_OFFSET,
                      LAB_TASK_UI_MODEL_SCALE);

    AddEventListener(GameEvents::PLAYER_ENERGY_BOTTLES_UPDATED,
                     EventListener::Of<&LabTaskUI::refreshBottles>(this));
    taskList = AddComp(new LabTaskList(GetChild("task")));
    AddEventListener(GameEvents::LAB_TASK_GET_AWARD, EventListener::Of<&LabTaskUI::onGetAward>(this));

    if (GameCtrl::isTestEnabled)
        lab.set_energyBottles(lab.energyBottles() + TEST_BOTTLES);
    // The first fill is done by hand, so the counter and button are right even if no bottle event
    // arrives.
    refreshBottles();

    // Set after the children are wired, so code that finds the screen through inst gets a filled
    // one. The tutorial check follows for the same reason.
    inst = this;
    PlayerGuide::CheckNextGuide({PlayerGuide::GUIDE_MAIN_LAB_TASK});
}

// With a need of 30, 29 bottles leave the button disabled and 30 enable it. Without a lab the
// title reads 0, but the null check still keeps the button disabled. While activating_ is set, a
// bottle update cannot enable it again.
void LabTaskUI::refreshBottles() {
    if (hasDispose)
        return;
    const int bottles = PlayerLab::inst().energyBottles();
    const int need = doLab ? doLab->unlock_need : 0;
    if (energyCount)
        energyCount->setText(std::to_string(bottles));
    if (btnActivate) {
        btnActivate->setText(std::to_string(need));
        btnActivate->setEnabled(doLab != nullptr && bottles >= need && !activating_);
    }
}

// The pointer form of any_cast gives null for a payload of another type instead of throwing, so
// such an event is ignored. The flight animation depends on the bottle flag and the counter;
// GetAward is called either way.
void LabTaskUI::onGetAward(const std::any& data) {
    const auto* info = std::any_cast<LabTaskAwardInfo>(&data);
    if (!info || hasDispose)
        return;
    if (info->bottle && energyCount)
        AddComp(new LabTaskGetAwardAnim(energyCount, *info));
    PlayerLabTask::GetAward(info->key);
}

void LabTaskUI::onClickActivate() {
    if (activating_ || hasDispose || !doLab)
        return;
    // doLab was read when the screen was built, so it is compared with the current id before
    // anything is activated. If ActivateDoing refuses, activating_ is still false and the button
    // can be clicked again.
    PlayerLab& lab = PlayerLab::inst();
    if (lab.doingId() != doLab->id || !lab.ActivateDoing())
        return;
    // Set once the activation has been accepted, to block a second click while the overlay plays.
    // There is no path back to false: the screen closes when the overlay ends.
    activating_ = true;
    if (btns)
        btns->setVisible(false);
    // Uses the same graph, offset and scale as the idle model, so the waking robot appears in the
    // same place.
    if (uikit::UiObject* show = GetChild("head/show"))
        models_->Show(show->as<uikit::UiGraph>(), LabGraphModel::Source::General,
                      std::string(AssetNames::EFFECT_ROBOT_CHILD_BORN), LAB_TASK_UI_MODEL_OFFSET,
                      LAB_TASK_UI_MODEL_SCALE);
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_MACHINE_BORN));
    AddComp(new LabActivateUI([this] { onActivateEnd(); }));
}

// Called by the overlay, which is a child of this screen. Close queues the deletion, so the object
// outlives this call.
void LabTaskUI::onActivateEnd() {
    if (hasDispose)
        return;
    new LabCongratulationWin();
    Close();
}

void LabTaskUI::Close() {
    if (hasDispose)
        return;
    Dispose();
    std::unique_ptr<LabTaskUI>& open = labTaskUIOpen();
    // Ownership is given up only if the holder still has this screen, so closing one screen cannot
    // delete another that has taken its place.
    if (open.get() == this)
        BaseComponent::DeleteLater(std::move(open));
}

// Goes through the holder and not inst, so a screen still loading its UI is closed too.
void LabTaskUI::CloseOpen() {
    if (LabTaskUI* open = labTaskUIOpen().get())
        open->Close();
}

void LabTaskUI::Dispose() {
    if (hasDispose)
        return;
    if (inst == this)
        inst = nullptr;
    BaseSprite::Dispose();
}

} // namespace Tankorb
