// Watches a command-line mode run (ModeRun) from an object kept across scene loads: once the
// battle scene has come up (its controller exists) and the main scene is back with its screen,
// the run has ended; when the run asks for it, the engine is stopped ModeRun::kFramesOnMain
// frames later.
#pragma once

#include "app/ModeRun.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace app {

class ModeRunWatcher : public engine::Behaviour {
public:
    explicit ModeRunWatcher(std::shared_ptr<ModeRun::State> state);
    void update() override;

private:
    std::shared_ptr<ModeRun::State> state_;
};

} // namespace app
