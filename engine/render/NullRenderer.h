// The renderer of headless runs: draws nothing, counts frames. It accepts a UI draw list
// (setUiDrawList) like every renderer and ignores it.
#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine {

class NullRenderer final : public Renderer {
public:
    [[nodiscard]] std::string name() const override { return "null"; }
    void render(Scene&) override { ++frames_; }
    [[nodiscard]] uint64_t framesRendered() const { return frames_; }

private:
    uint64_t frames_ = 0;
};

} // namespace engine
