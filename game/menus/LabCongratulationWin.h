// The congratulation of an activated robot lab, on the reward window's component
// "CongratulationWinUI": the robot at home in front of the congratulation effect, the lab's name,
// no amount and no currency bar; "btnOK" closes it.
//
//   new LabCongratulationWin();   // owned by the open windows' registry
#pragma once

#include "game/ui/BaseWindow.h"

namespace uikit {
class UiGraph;
}

namespace Tankorb {

class LabGraphModel;
class PlayerGoldDiam;

class LabCongratulationWin : public BaseWindow {
public:
    // The page of the component's controller "itemType" for a lab.
    static constexpr int ITEM_TYPE_LAB = 5;

    LabCongratulationWin();

    PlayerGoldDiam* goldDiam = nullptr;
    // The graph the robot shows in, made over "effect" with its place and size.
    uikit::UiGraph* robotGraph = nullptr;

private:
    void onUIComplete();

    LabGraphModel* models_ = nullptr; // a child component
};

} // namespace Tankorb
