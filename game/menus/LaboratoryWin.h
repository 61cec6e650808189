// The laboratory window: the labs in a carousel, the lab in use, and the start of a locked lab's
// activation. While a lab is being activated it opens the task screen instead. `inst` is the
// open window (the tutorial looks for it).
//
// The carousel holds three cards in this order: the hole lab (its battle effect), the robot lab
// (the robot asleep in its pod while locked, at home once unlocked) and a last card for the labs
// still to come. Whatever card is in view decides what the window shows: the lab's name and
// description and its state (controller "state": 0 can be used, 1 in use, 2 locked, 3 the last
// card), and the arrows.
//
//   new LaboratoryWin();   // owned by the open windows' registry
#pragma once

#include "game/ui/BaseWindow.h"

#include <functional>

namespace uikit {
class UiController;
class UiList;
class UiObject;
} // namespace uikit

namespace Tankorb {

class LabGraphModel;
class PlayerLab;

class LaboratoryWin : public BaseWindow {
public:
    LaboratoryWin();
    ~LaboratoryWin() override;

    static inline LaboratoryWin* inst = nullptr;

    // The cards of the carousel: one per lab shown, then the card of the labs to come.
    static constexpr int LAB_CARDS = 2;
    static constexpr int ITEM_COUNT = LAB_CARDS + 1;
    // Pages of the controller "state".
    static constexpr int STATE_USE = 0;
    static constexpr int STATE_IN_USE = 1;
    static constexpr int STATE_LOCKED = 2;
    static constexpr int STATE_MORE = 3;


    // The lab the carousel starts on: a random locked lab among the cards, else the last unlocked
    // one, else lab 1.
    [[nodiscard]] static int StartLabId();

    // The lab of the card first in view, 0 on the last card.
    [[nodiscard]] int LabIdInView() const;
    // Scrolls the carousel so that the card of lab `labId` is first in view, then shows it.
    void ScrollToLab(int labId, bool animated = false);
    // Shows the card in view: arrows, name, description and state.
    void showLabInView();

    void Dispose() override;

    PlayerLab* lab = nullptr;
    uikit::UiObject* btnLeft = nullptr;
    uikit::UiObject* btnRight = nullptr;
    uikit::UiObject* btnActivate = nullptr; // the child "btnGetTask"
    uikit::UiObject* btnUse = nullptr;
    uikit::UiController* state = nullptr;
    uikit::UiList* list = nullptr;
    uikit::UiObject* name = nullptr;
    uikit::UiObject* tip = nullptr;
    // The lab shown (0 for the last card).
    int currentId = 0;

private:
    void onUIComplete();
    void renderItem(int index, uikit::UiObject& item);
    void onClickGetTask();
    void onClickUse();
    void onClickArrow(int step);
    void closeWindow();

    LabGraphModel* models_ = nullptr; // a child component
};

} // namespace Tankorb
