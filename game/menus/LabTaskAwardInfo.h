// The argument of "LAB_TASK_GET_AWARD": where the reward's bottles fly from and which task pays
// them (empty for the free bottles of a video, which only fly).
#pragma once

#include <string>

namespace uikit {
class UiObject;
}

namespace Tankorb {

struct LabTaskAwardInfo {
    // The picture the bottles fly from; not owned, valid while the event is dispatched.
    uikit::UiObject* bottle = nullptr;
    std::string key;
};

} // namespace Tankorb
