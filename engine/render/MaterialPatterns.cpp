#include "engine/render/MaterialPatterns.h"

namespace engine {
namespace {

struct PatternInfo {
    std::string_view name;
    PatternMode mode;
    float tile;
};

// In the order of MaterialPattern, from Wood on. A negative tile maps the whole mesh (in its own
// units, before scaling) onto the texture once per |tile|: the bomb's band and fuse and a
// particle's round sprite belong to the whole object, not to a repeating surface.
constexpr std::array<PatternInfo, MaterialPatterns::kCount> kPatterns{{
    {"wood", PatternMode::Detail, 0.4f},
    {"stone", PatternMode::Detail, 0.4f},
    {"glass", PatternMode::Glass, 0.2f},
    {"bomb", PatternMode::Decal, 0.2f},
    {"hazard", PatternMode::Frame, 0.2f},
    {"soft", PatternMode::Sprite, -1.0f},
    {"grass", PatternMode::Detail, 2.0f},
    {"sand", PatternMode::Detail, 2.0f},
    {"snow", PatternMode::Detail, 2.5f},
    {"rock", PatternMode::Detail, 1.5f},
    {"water", PatternMode::Detail, 3.0f},
    {"metal", PatternMode::Detail, 0.5f},
    {"cloud", PatternMode::Cloud, 1.0f},
}};

} // namespace

MaterialPattern MaterialPatterns::fromName(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kPatterns[size_t(i)].name == name)
            return MaterialPattern(i + 1);
    return MaterialPattern::None;
}

std::string_view MaterialPatterns::name(MaterialPattern pattern) {
    const int i = int(pattern) - 1;
    return i >= 0 && i < kCount ? kPatterns[size_t(i)].name : std::string_view();
}

PatternMode MaterialPatterns::mode(MaterialPattern pattern) {
    const int i = int(pattern) - 1;
    return i >= 0 && i < kCount ? kPatterns[size_t(i)].mode : PatternMode::None;
}

float MaterialPatterns::defaultTile(MaterialPattern pattern) {
    const int i = int(pattern) - 1;
    return i >= 0 && i < kCount ? kPatterns[size_t(i)].tile : 1.0f;
}

} // namespace engine
