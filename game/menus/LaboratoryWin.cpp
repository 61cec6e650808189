/*
 * Shows the labs as cards and lets the player use an unlocked one or start activating a locked
 * one. The constructor either redirects to the task screen or builds the window, and onUIComplete
 * wires the controls and picks the first card. Scrolling, arrows and ScrollToLab all lead to
 * showLabInView, which turns the card in view into currentId and refreshes the texts, arrows and
 * state page. The button handlers then act on currentId, so it has to match what is shown. Lab ids
 * start at 1 and card indexes at 0, with id 0 standing for the last card.
 */
#include "game/menus/LaboratoryWin.h"

#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/events/GameEvents.h"
#include "game/menus/LabGraphModel.h"
#include "game/menus/LabTaskUI.h"
#include "game/player/PlayerLab.h"
#include "game/tutorial/PlayerGuide.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"
#include "uikit/UiScrollPane.h"

#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Where each card's model stands in its graph "show": offset from the centre (UI units, y up)
// and UI units per model unit.
struct LaboratoryWinModel {
    LabGraphModel::Source source;
    std::string_view name;
    glm::vec2 offset;
    float uiScale;
};
// The hole model comes from the battle source, while both robot models come from the general one,
// so each entry carries its own source.
constexpr LaboratoryWinModel LABORATORY_HOLE{
    LabGraphModel::Source::Battle, AssetNames::EFFECT_SKILL_HOLE, {0.0f, 20.0f}, 480.0f};
constexpr LaboratoryWinModel LABORATORY_ROBOT_LOCKED{
    LabGraphModel::Source::General, AssetNames::EFFECT_ROBOT_CHILD_IDLE, {20.0f, 0.0f}, 130.0f};
constexpr LaboratoryWinModel LABORATORY_ROBOT_HOME{
    LabGraphModel::Source::General, AssetNames::EFFECT_ROBOT_HOME, {0.0f, -30.0f}, 200.0f};

} // namespace

// On the redirect path no UI is created and inst is left alone, because it is assigned in
// onUIComplete. Code that opens this window therefore cannot count on inst being set afterwards.
LaboratoryWin::LaboratoryWin() {
    lab = &PlayerLab::inst();
    if (lab->doingId() > 0) {
        // An activation is under way: its task screen instead of this window, and the tutorial's
        // step of this window is over.
        PlayerGuide::inst().SetGuideDone(PlayerGuide::GUIDE_MAIN_LAB_ACTIVATE);
        new LabTaskUI();
        Dispose();
        return;
    }
    createUI(
        "Tankorb", "LaboratoryWinUI", [this] { onUIComplete(); }, true, true, true);
}

LaboratoryWin::~LaboratoryWin() {
    if (inst == this)
        inst = nullptr;
}

// Locked labs take priority so that the window opens on something to activate. If none is locked,
// the last unlocked lab in the order of infos is used, and lab 1 if the model lists no lab with a
// card.
int LaboratoryWin::StartLabId() {
    PlayerLab& model = PlayerLab::inst();
    std::vector<int> locked;
    int lastUnlocked = 0;
    for (const PlayerLab::Info& info : model.infos) {
        if (info.id < 1 || info.id > LAB_CARDS)
            continue; // a lab without a card cannot be shown
        if (info.isLocked)
            locked.push_back(info.id);
        else
            lastUnlocked = info.id;
    }
    if (!locked.empty()) {
        // Without a running engine there is no random source, so the first locked lab is taken.
        const int pick = engine::Engine::exists()
                             ? engine::Engine::get().random().range(0, static_cast<int>(locked.size()))
                             : 0;
        return locked[static_cast<size_t>(pick)];
    }
    return lastUnlocked > 0 ? lastUnlocked : 1;
}

void LaboratoryWin::onUIComplete() {
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { closeWindow(); });
    btnLeft = GetChild("btnLeft");
    btnRight = GetChild("btnRight");
    btnActivate = GetChild("btnGetTask");
    btnUse = GetChild("btnUse");
    name = GetChild("name");
    tip = GetChild("tip");
    state = comp ? comp->getController("state") : nullptr;
    if (btnLeft)
        btnLeft->onClick([this] { onClickArrow(-1); });
    if (btnRight)
        btnRight->onClick([this] { onClickArrow(1); });
    if (btnActivate)
        btnActivate->onClick([this] { onClickGetTask(); });
    if (btnUse)
        btnUse->onClick([this] { onClickUse(); });

    // Has to exist before the list gets its items, because renderItem uses models_ without a null
    // check.
    models_ = AddComp(new LabGraphModel("LaboratoryWin_models"));
    if (uikit::UiObject* o = GetChild("list"))
        list = o->as<uikit::UiList>();
    if (list) {
        list->setItemRenderer([this](int index, uikit::UiObject& item) { renderItem(index, item); });
        list->setNumItems(ITEM_COUNT);
        if (uikit::UiScrollPane* pane = list->scrollPane()) {
            // The scroll pane can still report movement while the window is going away, hence the
            // test.
            pane->onScroll([this] {
                if (!hasDispose)
                    showLabInView();
            });
        }
    }
    // Also fills the texts, arrows and state for the first time, through showLabInView.
    ScrollToLab(StartLabId());

    inst = this;
    PlayerGuide::CheckNextGuide({PlayerGuide::GUIDE_MAIN_LAB_ACTIVATE});
}

// With two lab cards, indexes 0 and 1 show a model and index 2 shows the icon. Visibility is set
// both ways on each call, so an item rendered before for another card ends up right.
void LaboratoryWin::renderItem(int index, uikit::UiObject& item) {
    uikit::UiObject* icon = GetChild(&item, "icon");
    auto* show = GetChild(&item, "show") ? GetChild(&item, "show")->as<uikit::UiGraph>() : nullptr;
    const bool lastCard = index >= LAB_CARDS;
    if (icon)
        icon->setVisible(lastCard);
    if (show)
        show->setVisible(!lastCard);
    if (lastCard || !show)
        return;
    // The hole is the default, and the card whose index plus one equals ID_ROBOT replaces it. A
    // robot missing from the model is drawn as locked.
    const LaboratoryWinModel* model = &LABORATORY_HOLE;
    if (index + 1 == PlayerLab::ID_ROBOT) {
        const PlayerLab::Info* robot = PlayerLab::Robot();
        model = robot && !robot->isLocked ? &LABORATORY_ROBOT_HOME : &LABORATORY_ROBOT_LOCKED;
    }
    models_->Show(show, model->source, std::string(model->name), model->offset, model->uiScale);
}

// Without a list the last known id is the best answer. A negative index, meaning no card in view,
// gives 0 just like the last card.
int LaboratoryWin::LabIdInView() const {
    if (!list)
        return currentId;
    const int first = list->getFirstChildInView();
    if (first < 0 || first >= LAB_CARDS)
        return 0;
    return first + 1;
}

void LaboratoryWin::ScrollToLab(int labId, bool animated) {
    // Lab 1 becomes index 0 and lab 2 index 1; 0, 3 or another id without a card becomes index 2,
    // the last card.
    const int index = labId >= 1 && labId <= LAB_CARDS ? labId - 1 : LAB_CARDS;
    if (list)
        list->scrollToView(index, animated, true);
    // Stored before the refresh because showLabInView falls back on currentId when there is no
    // list. With a list, the card actually in view overrides it.
    currentId = index < LAB_CARDS ? index + 1 : 0;
    showLabInView();
}

void LaboratoryWin::showLabInView() {
    // Without a list the index is rebuilt from currentId: 2 gives index 1, and 0 gives the last
    // card.
    int index = list ? list->getFirstChildInView() : (currentId > 0 ? currentId - 1 : LAB_CARDS);
    if (index < 0)
        index = 0;
    if (btnLeft)
        btnLeft->setVisible(index > 0);
    if (btnRight)
        btnRight->setVisible(index < LAB_CARDS);
    const PlayerLab::Info* info = index < LAB_CARDS ? lab->GetInfo(index + 1) : nullptr;
    // A lab unknown to the model or without a config row is shown like the last card. Clearing
    // currentId makes the use and activate handlers do nothing there.
    if (!info || !info->lab) {
        currentId = 0;
        if (state)
            state->setSelectedIndex(STATE_MORE);
        if (name)
            name->setText("");
        if (tip)
            tip->setText("");
        return;
    }
    currentId = info->id;
    if (name)
        name->setText(info->lab->name());
    if (tip)
        tip->setText(info->lab->desc());
    if (state) {
        // Locked is tested first, so a locked lab shows the locked page even if its id is the one
        // in use.
        const int page =
            info->isLocked ? STATE_LOCKED : (lab->usingId() == info->id ? STATE_IN_USE : STATE_USE);
        state->setSelectedIndex(page);
    }
}

void LaboratoryWin::onClickArrow(int step) {
    // The last card counts as index 2, so a left step from it gives index 1, lab 2. A left step
    // from lab 1 gives -1 and is ignored, as is a right step from the last card.
    int index = (currentId > 0 ? currentId - 1 : LAB_CARDS) + step;
    if (index < 0 || index > LAB_CARDS)
        return;
    ScrollToLab(index < LAB_CARDS ? index + 1 : 0, true);
}

void LaboratoryWin::onClickGetTask() {
    const PlayerLab::Info* info = currentId > 0 ? lab->GetInfo(currentId) : nullptr;
    if (!info || !info->isLocked || hasDispose)
        return;
    // The order matters: listeners hear that the step is done, the lab id is stored, and then the
    // task screen opens, which reads that id to choose its lab.
    DispatchEvent(GameEvents::GUIDE_DONE);
    lab->SetDoingId(info->id);
    if (hasDispose)
        return; // a listener closed the window
    closeWindow();
    new LabTaskUI();
}

void LaboratoryWin::onClickUse() {
    const PlayerLab::Info* info = currentId > 0 ? lab->GetInfo(currentId) : nullptr;
    if (!info || info->isLocked)
        return;
    lab->SetUsingId(info->id);
    // The card has not moved, so no scroll event would refresh it; this call switches its page to
    // "in use".
    showLabInView();
}

void LaboratoryWin::closeWindow() {
    // Closed from now on for whoever looks for the open window, though it still shrinks away.
    if (inst == this)
        inst = nullptr;
    Close();
}

void LaboratoryWin::Dispose() {
    if (hasDispose)
        return;
    if (inst == this)
        inst = nullptr;
    BaseWindow::Dispose();
}

} // namespace Tankorb
