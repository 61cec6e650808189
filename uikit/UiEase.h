// Easing curves of the toolkit's tweens and transitions: each maps the elapsed fraction t of an
// animation (0..1) to the fraction of the way covered. Names are read from packages as written
// here ("linear", "quadOut", "backInOut", ...).
#pragma once

#include <optional>
#include <string_view>

namespace uikit {

enum class UiEase {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticOut,
    BounceOut,
};

// The eased fraction; t is clamped to 0..1, and 0 maps to 0 and 1 to 1 for every curve.
[[nodiscard]] float uiEase(UiEase ease, float t);
// The curve of that name, or empty for an unknown name.
[[nodiscard]] std::optional<UiEase> uiEaseFromName(std::string_view name);

} // namespace uikit
