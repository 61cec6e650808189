#include "support/WindowFixture.h"

#include <string>

namespace testsupport {

void WindowFixture::SetUp() {
    EngineFixture::SetUp();
    std::string error;
    window_ = engine::SdlWindow::open(windowConfig, &error);
    if (!window_)
        GTEST_SKIP() << "no display with OpenGL 3.3 (" << error << "); run under xvfb-run -a";
}

void WindowFixture::TearDown() {
    // The engine may hold the platform and renderer that share the window; it goes first.
    EngineFixture::TearDown();
    window_.reset();
}

} // namespace testsupport
