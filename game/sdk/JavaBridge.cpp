/*
 * Keeps the process's one installed Java VM in a shared pointer that Install replaces and a
 * static-state reset clears.
 */
#include "game/sdk/JavaBridge.h"

#include "engine/core/StaticState.h"

namespace Qs {
namespace {
// Created on first use, so static initialisation order cannot matter.
std::shared_ptr<JavaBridge>& installed() {
    static std::shared_ptr<JavaBridge> vm;
    return vm;
}

engine::StaticState::Registrar resetJavaBridge{[] { installed().reset(); }};
} // namespace

JavaBridge::~JavaBridge() = default;

void JavaBridge::Install(std::shared_ptr<JavaBridge> vm) {
    installed() = std::move(vm);
}

JavaBridge* JavaBridge::Installed() {
    return installed().get();
}

} // namespace Qs
