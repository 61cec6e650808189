// A generated shape (no picture file): a rectangle with rounded corners (a radius of half the
// shorter side makes a circle or a pill), an inner border and an optional linear gradient. Plain
// data, read from packages (see PACKAGES.md) or set in code.
#pragma once

#include <glm/vec4.hpp>

namespace uikit {

struct UiShape {
    glm::vec4 color{1.0f};
    float radius = 0.0f;      // UI units
    float borderWidth = 0.0f; // UI units
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool gradient = false;
    glm::vec4 gradientEnd{1.0f}; // colour at the bottom (vertical) or right edge
    bool gradientVertical = true;
};

} // namespace uikit
