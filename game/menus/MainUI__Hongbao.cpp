/*
 * Keeps at most one cash switch sequence running for the main screen. Construction and each
 * date-time event both end in start(), which begins a sequence only when none is running, and
 * Dispose stops it.
 */
#include "game/menus/MainUI__Hongbao.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/cash/HongbaoData.h"
#include "game/events/GameEvents.h"

#include <utility>

namespace Tankorb {

MainUI__Hongbao::MainUI__Hongbao(std::function<void()> onCashLayerOn)
    : onCashLayerOn_(std::move(onCashLayerOn)) {
    AddEventListener(GameEvents::HAVE_DETECT_DATETIME, EventListener::Of<&MainUI__Hongbao::onDateTime>(this));
    start();
}

MainUI__Hongbao::~MainUI__Hongbao() {
    // The qualified call is what a destructor would reach anyway, since derived parts are already
    // gone; the flag skips a second disposal.
    if (!hasDispose)
        MainUI__Hongbao::Dispose();
}

bool MainUI__Hongbao::gotSwitch() {
    return HongbaoData::cashSwitchRead();
}

bool MainUI__Hongbao::haveGotConfig() {
    return HongbaoData::switchConfigDone();
}

void MainUI__Hongbao::start() {
    if (hasDispose || task.isRunning() || !engine::Engine::exists())
        return;
    task = engine::Engine::get().scene().startTask(HongbaoData::RunCashSwitch(onCashLayerOn_));
}

void MainUI__Hongbao::onDateTime() {
    // A sequence still waiting for the time goes on now instead of at its next look.
    if (!HongbaoData::cashSwitchRead())
        task.stop();
    // If the switch was already read, a running task was left alone and start() returns without a
    // second one.
    start();
}

void MainUI__Hongbao::Dispose() {
    if (hasDispose)
        return;
    task.stop();
    BaseComponent::Dispose();
}

} // namespace Tankorb
