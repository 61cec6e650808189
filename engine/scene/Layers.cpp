/*
 * Maps layer numbers to names and back through one process-wide table that starts with the
 * built-in names, is changed for every caller by setName and is refilled by the registered reset.
 */
#include "engine/scene/Layers.h"

#include "engine/core/StaticState.h"

#include <array>

namespace engine {
namespace {
using Table = std::array<std::string, Layers::kCount>;

Table builtIns() {
    Table t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[8] = "Floor";
    t[9] = "ShadowCaster";
    return t;
}

Table& names() {
    static Table table = builtIns();
    return table;
}

StaticState::Registrar registrar{[] { Layers::reset(); }};
} // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed slots hold an empty string, so without this test an empty name would match one of
    // them, such as slot 3 among the built-ins.
    if (name.empty())
        return -1;
    const auto& t = names();
    for (int i = 0; i < kCount; ++i)
        if (t[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= kCount)
        return "";
    return names()[static_cast<size_t>(layer)];
}

void Layers::setName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount)
        return;
    names()[static_cast<size_t>(layer)] = std::string(name);
}

void Layers::reset() {
    names() = builtIns();
}

} // namespace engine
