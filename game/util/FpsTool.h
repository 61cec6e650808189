// The developers' frame-rate meter: counts frames and, once a second of real time, dispatches
// "FPS_TOOL_FPS" on the event bus with the count of that second (int). It lives on its own scene
// object "FpsTool", kept across scene loads; the developer test window switches it.
#pragma once

#include "engine/scene/Behaviour.h"

namespace Tankorb {

class FpsTool : public engine::Behaviour {
public:
    static constexpr const char* EVENT_NAME = "FPS_TOOL_FPS";

    // Stops any running tool, then makes the object "FpsTool" carrying a new one.
    static FpsTool& Start();
    // Destroys every object carrying a tool.
    static void Stop();

    void update() override;

    // Frames counted in the current second.
    int fpsFrame = 0;

private:
    double elapsed_ = 0.0; // real seconds of the current second
};

} // namespace Tankorb
