/*
 * Feeds the UI root in update() and publishes its draw list in lateUpdate(), with disposed
 * components released in between.
 */
#include "game/ui/UIFrameDriver.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/ui/BaseComponent.h"
#include "uikit/UiRoot.h"

namespace Tankorb {

void UIFrameDriver::update() {
    engine::Engine& engine = engine::Engine::get();
    uikit::UiRoot& root = uikit::UiRoot::inst();
    root.setScreenSize(engine.renderer().screenSize());
    root.processInput(engine.input());
    root.update(static_cast<float>(engine.time().unscaledDeltaTime()),
                static_cast<float>(engine.time().timeScale()));
}

void UIFrameDriver::lateUpdate() {
    // Runs before the list is built, so components disposed this frame are gone from it.
    BaseComponent::ReleaseDisposed();
    engine::Engine& engine = engine::Engine::get();
    uikit::UiRoot& root = uikit::UiRoot::inst();
    engine.renderer().setUiDrawList(&root.buildDrawList());
}

void UIFrameDriver::onDestroy() {
    if (!uikit::UiRoot::exists())
        return;
    engine::Renderer& renderer = engine::Engine::get().renderer();
    // The renderer holds a plain pointer into the root. It is cleared only if it still points to
    // this root's list; another list stays set.
    if (renderer.uiDrawList() == &uikit::UiRoot::inst().drawList())
        renderer.setUiDrawList(nullptr);
}

} // namespace Tankorb
