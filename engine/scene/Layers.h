// The 32 layers of scene objects, with a name table. Built-in names: 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", 8 "Floor", 9 "ShadowCaster";
// the others can be named with setName. The table is process-wide (reset by StaticState).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // The layer of that name, or -1 when no layer has it.
    [[nodiscard]] static int nameToLayer(std::string_view name);
    // The name of a layer ("" when unnamed or out of range).
    [[nodiscard]] static std::string layerToName(int layer);
    // Names a layer 0..31 (ignored outside that range).
    static void setName(int layer, std::string_view name);
    // The mask bit of a layer (0 when out of range).
    [[nodiscard]] static unsigned mask(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
    // Restores the built-in names.
    static void reset();
};

} // namespace engine
