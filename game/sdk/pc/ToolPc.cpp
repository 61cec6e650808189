/*
 * Registers itself as the desktop tool class and turns an exit request into the engine's quit.
 */
#include "game/sdk/pc/ToolPc.h"

#include "engine/runtime/Engine.h"
#include "game/sdk/extend/SingletonInterfaceExtend.h"

namespace Qs {

void ToolPc::Register() {
    Extend::SingletonInterfaceExtend::Register<ToolBase>("Qs.ToolPc",
                                                         [] { return std::make_unique<ToolPc>(); });
}

void ToolPc::ApplicationExit() {
    // Without an engine the request does nothing.
    if (engine::Engine::exists())
        engine::Engine::get().quit();
}

} // namespace Qs
