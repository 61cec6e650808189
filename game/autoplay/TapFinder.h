// Where a UI object is on the screen, read the way a person reads it: the pixels it covers, and a
// point where a tap would reach it. An object counts as tappable only when a person could see and
// tap it: it and every ancestor up to the UI root are shown and not fully transparent, it covers
// some of the screen, and the toolkit's own hit test at the chosen pixel lands on it (or on
// something inside it) — so an untouchable or disabled object, or one under a modal shade or
// another window, is never tapped.
//
// Pixels are engine screen points: origin at the bottom left, as engine::Input takes them.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace engine {
class Random;
}

namespace uikit {
class UiObject;
}

namespace Tankorb {

class TapFinder {
public:
    TapFinder() = delete;

    // An axis-aligned box of screen pixels (origin bottom left): min.x < max.x, min.y < max.y.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        [[nodiscard]] bool contains(glm::vec2 p) const {
            return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
        }
        [[nodiscard]] glm::vec2 centre() const { return 0.5f * (min + max); }
    };

    // The screen pixels the object's box covers (its rotated or scaled box's bounds), cut to the
    // screen; nothing when it covers no pixel (off screen, or scaled to nothing).
    [[nodiscard]] static std::optional<Rect> ScreenRect(const uikit::UiObject& object);

    // The object and all its ancestors are shown with some opacity, and it hangs from the UI
    // root (a disposed or detached object is not seen).
    [[nodiscard]] static bool IsSeen(const uikit::UiObject& object);

    // The object's local point at `fraction` of its size ((0.5, 0.5): the centre) as a screen
    // pixel.
    [[nodiscard]] static glm::vec2 PixelOf(const uikit::UiObject& object, glm::vec2 fraction);

    // Whether the root's hit test at `pixel` reaches `object` (the object itself or something
    // inside it).
    [[nodiscard]] static bool Reaches(const uikit::UiObject& object, glm::vec2 pixel);

    // The first object named `name` at or below `under` (depth first, in child order) that a
    // person sees (IsSeen), or null.
    [[nodiscard]] static uikit::UiObject* FindSeen(const uikit::UiObject& under, std::string_view name);

    // A pixel where a tap reaches `object`, or nothing when a person could not tap it. With a
    // random source the first point tried is a seeded one in the middle half of the box (a person
    // does not tap the exact centre), then the centre, then a spread of points over the box.
    [[nodiscard]] static std::optional<glm::vec2> TapPoint(const uikit::UiObject& object,
                                                           engine::Random* random = nullptr);
};

} // namespace Tankorb
