// A fresh headless engine (EngineFixture) plus a hidden SDL window with its OpenGL context, for
// the render tests. When no display or no OpenGL 3.3 core context can be had, the test is
// skipped with the reason (run them under `xvfb-run -a`).
#pragma once

#include "support/EngineFixture.h"

#include "engine/window/SdlWindow.h"

#include <memory>

namespace testsupport {

class WindowFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Set in the derived fixture's constructor before SetUp.
    engine::WindowConfig windowConfig = [] {
        engine::WindowConfig c;
        c.hidden = true;
        c.vsync = false;
        return c;
    }();

    [[nodiscard]] const std::shared_ptr<engine::SdlWindow>& window() const { return window_; }

private:
    std::shared_ptr<engine::SdlWindow> window_;
};

} // namespace testsupport
