/*
 * Shows the tank in use and its effects, whose models arrive through callbacks that may run later.
 * Events call ShowTank() and ShowRobot() again; ShowTank() empties the stand and requests a model,
 * and putOnStand() builds the new stand when it arrives. The callbacks hold a weak reference to
 * alive_, so a load that ends after Dispose() finds nothing to act on. A frame timer turns the
 * tank, and the static unlockTankId decides across screens whether a tank is new.
 */
#include "game/menus/MainUI_TankInShow.h"

#include "engine/core/StaticState.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/battle/TurnAround.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/menus/TanksWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/store/GameData.h"
#include "game/ui/UiGraphEffect.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"
#include "uikit/UiTransition.h"

#include <memory>
#include <string>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetTankInShow{[] { MainUI_TankInShow::unlockTankId = 0; }};
} // namespace

// alive_ owns only a small cell holding this, not the component itself. Callbacks lock a weak_ptr
// to the cell to learn whether the component is still in use.
MainUI_TankInShow::MainUI_TankInShow(uikit::UiObject* obj_)
    : BaseComponent(obj_), alive_(std::make_shared<MainUI_TankInShow*>(this)) {
    // Must come before ShowTank(), which leads to the comparison in putOnStand(). If the value was
    // 3 and a battle unlocks tank 4, a rebuilt screen keeps the 3, so tank 4 still counts as new.
    if (unlockTankId <= 0)
        unlockTankId = PlayerData::me().unlockTankId;
    // Created before the first ShowTank() and ShowRobot(), because showEffect() does nothing
    // without it.
    effects_ = AddComp(new UiGraphEffect("MainUI_TankInShow_effects"));
    if (uikit::UiObject* icon = GetChild("icon"))
        icon->setVisible(false);
    if (uikit::UiObject* btnSee = GetChild("btnSee"))
        btnSee->onClick([this] { onClickSee(); });

    ShowTank();
    ShowRobot();
    if (GameData::GetBool(KEY_SHAKE_BANSHOU, false)) {
        // Set before the call, since playBanshou() returns at once while the flag is false.
        isShakeBanshou = true;
        playBanshou();
    }
    AddEventListener(GameEvents::PLAYER_USING_TANK_UPDATED,
                     EventListener::Of<&MainUI_TankInShow::ShowTank>(this));
    AddEventListener(GameEvents::LAB_USING_UPDATED, EventListener::Of<&MainUI_TankInShow::ShowRobot>(this));
    turnTimer_ = doFrame([this] { turn(); });
}

MainUI_TankInShow::~MainUI_TankInShow() {
    if (!hasDispose)
        MainUI_TankInShow::Dispose();
}

// The model is the stand's first child; the result is null while a tank loads and after the stand
// is gone.
engine::GameObject* MainUI_TankInShow::tankModel() const {
    engine::GameObject* stand = stand_.get();
    return stand && stand->transform().childCount() > 0 ? &stand->transform().child(0).gameObject() : nullptr;
}

void MainUI_TankInShow::ShowTank() {
    if (hasDispose)
        return;
    auto* graph = dynamic_cast<uikit::UiGraph*>(GetChild("show"));
    const int tankId = PlayerData::me().usingTankId();
    // The old tank is forgotten before the checks below, so a tank that cannot be shown leaves an
    // empty stand and not the previous model.
    shownTankId = 0;
    turning_.reset();
    if (graph)
        graph->setHeldObject(nullptr); // destroys the stand shown before
    stand_.reset();
    GameCtrl* ctrl = GameCtrl::inst();
    if (!graph || !ctrl || !engine::Engine::exists() || !DataConfig::GetTank(tankId))
        return;
    // The callback keeps the weak reference and the requested id. If tank 2 is requested and the
    // player switches to 3 before it arrives, the ids differ and the model is dropped.
    std::weak_ptr<MainUI_TankInShow*> alive = alive_;
    ctrl->GetTankPrefab(tankId, [alive, tankId](TemplatePtr model) {
        const auto self = alive.lock();
        // A tank changed again while this one loaded is not shown any more.
        if (self && model && PlayerData::me().usingTankId() == tankId)
            (*self)->putOnStand(tankId, *model);
    });
}

void MainUI_TankInShow::putOnStand(int tankId, const engine::Template& model) {
    // Looked up again instead of being passed from ShowTank(), because the model may arrive much
    // later.
    auto* graph = dynamic_cast<uikit::UiGraph*>(GetChild("show"));
    if (!graph || !engine::Engine::exists())
        return;
    engine::Scene& scene = engine::Engine::get().scene();
    // Made for the first tank and kept for the following ones; only the stand below it is rebuilt
    // each time. It is switched off before anything is put under it.
    if (!holder_) {
        engine::GameObject& holder = scene.createObject("MainUI_TankInShow_stand");
        holder.setActive(false);
        holder_ = holder.handle();
    }
    // The stand carries the tilt; the tank turns about its own up axis on it.
    engine::GameObject& stand = scene.createObject("stand", holder_.get());
    stand.transform().setLocalEulerAngles(glm::vec3(TILT_X, 0.0f, 0.0f));
    engine::GameObject& tank = scene.instantiate(model, &stand);
    TurnAround& turnAround = tank.addBehaviour<TurnAround>();
    turnAround.SetSpeed(TURN_SPEED);
    turning_ = engine::ObjectHandle<TurnAround>(&turnAround);
    stand_ = stand.handle();
    graph->setHeldObject(&stand, true); // destroys what it held
    graph->setHeldPlacement(TANK_PLACEMENT, glm::vec3(1.0f));
    shownTankId = tankId;

    // Strictly above: with 5 as the highest, tanks 3 and 5 change nothing, while 6 plays the
    // effect and raises the mark to 6. Going back to 5 and then to 6 stays quiet.
    if (tankId > unlockTankId) {
        unlockTankId = tankId;
        showEffect("effect", AssetNames::EFFECT_SHOW_NEW_TANK, EFFECT_PLACEMENT);
        SetShakeBanshou(true);
    }
}

void MainUI_TankInShow::ShowRobot() {
    if (hasDispose)
        return;
    const PlayerLab& lab = PlayerLab::inst();
    // Either slot is enough, so a lent robot shows even while another lab is in use.
    if (lab.usingId() == PlayerLab::ID_ROBOT || lab.usingId_AD() == PlayerLab::ID_ROBOT) {
        showEffect("robot", AssetNames::EFFECT_ROBOT_HOME, ROBOT_PLACEMENT);
        return;
    }
    if (auto* graph = dynamic_cast<uikit::UiGraph*>(GetChild("robot")))
        graph->setHeldObject(nullptr);
}

void MainUI_TankInShow::showEffect(std::string_view graphName, std::string_view effectName,
                                   glm::vec3 placement) {
    GameCtrl* ctrl = GameCtrl::inst();
    if (!ctrl || !effects_)
        return;
    // The effect may load on a later frame, when the stand may be gone.
    std::weak_ptr<MainUI_TankInShow*> alive = alive_;
    // The graph's name is captured as a string of its own, since a string_view does not keep its
    // text alive until a later call.
    ctrl->GetEffectPrefab(
        std::string(effectName), [alive, graph = std::string(graphName), placement](TemplatePtr effect) {
            const auto self = alive.lock();
            if (!self || !effect)
                return;
            MainUI_TankInShow& stand = **self;
            // Both the graph and the effects component are checked at arrival, as the tests made
            // at the request may no longer hold.
            if (auto* g = dynamic_cast<uikit::UiGraph*>(stand.GetChild(graph)); g && stand.effects_)
                stand.effects_->Show(*g, *effect, placement);
        });
}

void MainUI_TankInShow::SetShakeBanshou(bool on) {
    if (hasDispose)
        return;
    // The previous state is needed so that switching on twice does not start a second chain of
    // plays; only the change from off to on starts one.
    const bool wasOn = isShakeBanshou;
    isShakeBanshou = on;
    GameData::SetBool(KEY_SHAKE_BANSHOU, on);
    if (on && !wasOn)
        playBanshou();
    // The flag is already false here, so a play callback that still runs finds the hint off and
    // does not start it again.
    if (!on && comp)
        if (uikit::UiTransition* t = comp->getTransition("shakeBanshou"))
            t->stop(true, false);
}

void MainUI_TankInShow::playBanshou() {
    uikit::UiTransition* t = comp ? comp->getTransition("shakeBanshou") : nullptr;
    if (!t || hasDispose || !isShakeBanshou)
        return;
    // Again each time it ends, while the hint is on.
    t->play([this] {
        if (!hasDispose && isShakeBanshou)
            playBanshou();
    });
}

void MainUI_TankInShow::onClickSee() {
    if (hasDispose)
        return;
    // Switched off and stored before the window opens, so the hint does not return with the next
    // main screen.
    SetShakeBanshou(false);
    new TanksWin(); // owned by the open windows' registry
}

void MainUI_TankInShow::turn() {
    // Null until a model is on the stand and again after it is removed; those frames do nothing.
    if (TurnAround* t = turning_.get())
        t->update();
}

void MainUI_TankInShow::Dispose() {
    if (hasDispose)
        return;
    // Goes first, so a load that finishes from here on can no longer reach this component.
    alive_.reset();
    if (comp)
        if (uikit::UiTransition* t = comp->getTransition("shakeBanshou"))
            t->stop(true, false);
    // Taken down from the inside out: the turning handle, the stand held by the graph, then the
    // holder that was its parent.
    turning_.reset();
    if (auto* graph = dynamic_cast<uikit::UiGraph*>(GetChild("show")))
        graph->setHeldObject(nullptr);
    stand_.reset();
    // The scene belongs to the engine, so the holder is destroyed only while the engine still
    // exists.
    if (engine::GameObject* holder = holder_.get(); holder && engine::Engine::exists())
        engine::Engine::get().scene().destroy(*holder);
    holder_.reset();
    BaseComponent::Dispose();
}

} // namespace Tankorb
