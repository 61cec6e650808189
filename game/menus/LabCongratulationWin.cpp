/*
 * Dresses the shared reward view for a lab and layers two models in it. Once the view is complete,
 * onUIComplete picks the lab page, empties the fields a lab does not use, and hands both models to
 * one LabGraphModel. That component loads them on its own time, so the window can be open before
 * either appears.
 */
#include "game/menus/LabCongratulationWin.h"

#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/menus/LabGraphModel.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/player/PlayerLab.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"
#include "uikit/UiObject.h"

#include <memory>
#include <string>

namespace Tankorb {
namespace {

// UI units that one model unit spans: at 160, a part 2 units high covers 320 UI units.
constexpr float LAB_CONGRATULATION_EFFECT_SCALE = 160.0f;
constexpr float LAB_CONGRATULATION_ROBOT_SCALE = 160.0f;

} // namespace

LabCongratulationWin::LabCongratulationWin() {
    createUI(
        "Tankorb", "CongratulationWinUI", [this] { onUIComplete(); }, true, true, true);
}

void LabCongratulationWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_CONGRATULATION));
    goldDiam = AddComp(new PlayerGoldDiam(GetChild("gold_diam"), false));
    goldDiam->SetShow(false);
    if (uikit::UiController* c = comp ? comp->getController("itemType") : nullptr)
        c->setSelectedIndex(ITEM_TYPE_LAB);
    if (uikit::UiObject* amount = GetChild("amount"))
        amount->setText("");
    if (uikit::UiObject* name = GetChild("name")) {
        const PlayerLab::Info* robot = PlayerLab::Robot();
        // Without a robot or its lab the name is set to empty, so no text from the view's layout
        // stays behind.
        name->setText(robot && robot->lab ? robot->lab->name() : std::string());
    }
    if (uikit::UiObject* icon = GetChild("icon"))
        icon->setIcon("");
    if (uikit::UiObject* ok = GetChild("btnOK"))
        ok->onClick([this] { Close(); });

    models_ = AddComp(new LabGraphModel("LabCongratulationWin_models"));
    uikit::UiObject* effect = GetChild("effect");
    auto* effectGraph = effect ? effect->as<uikit::UiGraph>() : nullptr;
    // A missing "effect" gives a null graph here, which Show ignores; the robot is then left out
    // too, as it takes its place, size and parent from that graph.
    models_->Show(effectGraph, LabGraphModel::Source::General, std::string(AssetNames::EFFECT_CONGRATULATION),
                  {0.0f, 0.0f}, LAB_CONGRATULATION_EFFECT_SCALE);
    if (effectGraph && effectGraph->parent()) {
        // One graph shows one object: the robot gets its own, in front of the effect.
        auto graph = std::make_shared<uikit::UiGraph>();
        graph->setName("robot");
        graph->setSize(effectGraph->size());
        graph->setPosition(effectGraph->position());
        graph->setTouchable(false);
        uikit::UiComponent* parent = effectGraph->parent();
        // Child order is drawing order: with the effect at index 3 the robot goes in at 4, right
        // in front of it and still behind whatever followed.
        parent->addChildAt(graph, static_cast<size_t>(parent->getChildIndex(effectGraph) + 1));
        // A plain pointer that owns nothing: the local shared_ptr ends with this block, and the
        // parent's child list keeps the graph.
        robotGraph = graph.get();
        models_->Show(robotGraph, LabGraphModel::Source::General, std::string(AssetNames::EFFECT_ROBOT_HOME),
                      {0.0f, 0.0f}, LAB_CONGRATULATION_ROBOT_SCALE);
    }
}

} // namespace Tankorb
