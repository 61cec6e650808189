// The main screen's red-packet switch (no UI of its own): runs the cash layer's switch sequence
// (HongbaoData::RunCashSwitch) while the screen is up - wait for the network time, read the
// platform's switch once per run and, when it is on, let the screen swap to its cash buttons and
// show the newcomer packet; then post the cash-switch event and fetch the withdrawal tiers (again
// every 5 s until they come) and report the balance. "HAVE_DETECT_DATETIME" starts a sequence
// that had ended again. The sequence ends with the screen; the next screen picks up what is left.
#pragma once

#include "engine/task/Task.h"
#include "game/ui/BaseComponent.h"

#include <functional>

namespace Tankorb {

class MainUI__Hongbao : public BaseComponent {
public:
    // `onCashLayerOn` runs when the switch turns the layer on (the screen's ResetCashPointEnable).
    explicit MainUI__Hongbao(std::function<void()> onCashLayerOn);
    ~MainUI__Hongbao() override;

    // The switch was read this run.
    [[nodiscard]] static bool gotSwitch();
    // The withdrawal tiers were fetched this run (after which the balance was reported).
    [[nodiscard]] static bool haveGotConfig();

    void Dispose() override;

    engine::TaskHandle task;

private:
    void start();
    void onDateTime();

    std::function<void()> onCashLayerOn_;
};

} // namespace Tankorb
