// The task screen of the lab being activated (PlayerLab::doingId): the lab's robot in its pod,
// the energy bottles owned, the activate button (its title the bottles the lab needs, enabled
// once they are owned), while the robot lab is locked a video that lends the robot for the next
// normal battle, and the task list. Rewards taken from the list fly into the bottle counter.
// Activating pays the bottles, wakes the robot, plays the activation overlay, then opens the
// congratulation window and closes the screen. In test builds opening the screen adds
// TEST_BOTTLES bottles.
//
// A full screen on the layer "Sprite", owned by itself: `new LabTaskUI();` opens it (closing one
// already open), Close() or "btnBack" ends it. `inst` is the open screen.
#pragma once

#include "game/ui/BaseSprite.h"

#include <any>
#include <functional>

namespace uikit {
class UiController;
class UiObject;
} // namespace uikit

namespace Tankorb {

class AD_VideoButtion;
class LabGraphModel;
class LabTaskList;
struct DOLab;

class LabTaskUI : public BaseSprite {
public:
    LabTaskUI();
    ~LabTaskUI() override;
    LabTaskUI(const LabTaskUI&) = delete;
    LabTaskUI& operator=(const LabTaskUI&) = delete;

    static inline LabTaskUI* inst = nullptr;

    // Bottles a test build adds whenever the screen opens.
    static constexpr int TEST_BOTTLES = 10;

    // Disposes the screen now and deletes it at the end of the frame. A second call does nothing.
    void Close();
    // Closes the open screen, if any.
    static void CloseOpen();

    // The bottle counter and the activate button as the bottles stand.
    void refreshBottles();
    // Pays the bottles and starts the activation (nothing with too few bottles).
    void onClickActivate();

    void Dispose() override;

    uikit::UiObject* energyCount = nullptr;
    uikit::UiObject* btns = nullptr;
    uikit::UiObject* btnActivate = nullptr; // the button inside the loader "btns/btnActivate"
    uikit::UiController* ctrlAd = nullptr;  // "ad" of "btns"
    AD_VideoButtion* ad = nullptr;          // the robot video, while it is offered
    const DOLab* doLab = nullptr;           // the row of the lab being activated
    LabTaskList* taskList = nullptr;

private:
    void onUIComplete();
    void onGetAward(const std::any& data);
    void onActivateEnd();

    LabGraphModel* models_ = nullptr; // a child component
    bool activating_ = false;
};

} // namespace Tankorb
