// The activation overlay over the task screen: plays the transition "t0" of its view once, then
// disposes itself and runs `onFinish`. A full screen on the layer "Sprite".
//
//   AddComp(new LabActivateUI([this] { onActivateEnd(); }));   // the owner deletes it
#pragma once

#include "game/ui/BaseSprite.h"

#include <functional>

namespace Tankorb {

class LabActivateUI : public BaseSprite {
public:
    explicit LabActivateUI(std::function<void()> onFinish);
    ~LabActivateUI() override;

    std::function<void()> onFinish;

private:
    void onUIComplete();
    void finish();
};

} // namespace Tankorb
