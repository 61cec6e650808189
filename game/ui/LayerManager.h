// The five UI layers, empty containers on the toolkit's root in drawing order (later ones above):
// "Sprite" (full screens), "Window" (ordinary windows), "Top" (windows above windows), "Guide"
// (tutorial overlays), "TopTop" (windows above the tutorial: red packets, exit, tips). Each layer
// has the root's size and follows its size changes.
//
// Process-wide: made on first use; engine::StaticState forgets it, and getInst() builds the
// layers again when the UI root they hung from is gone (a reset root in tests).
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace uikit {
class UiComponent;
}

namespace Tankorb {

class LayerManager {
public:
    static constexpr const char* Sprite = "Sprite";
    static constexpr const char* Window = "Window";
    static constexpr const char* Top = "Top";
    static constexpr const char* Guide = "Guide";
    static constexpr const char* TopTop = "TopTop";
    // The layer names, bottom to top.
    static constexpr std::array<const char*, 5> arr{Sprite, Window, Top, Guide, TopTop};

    // The layers, made on the current UI root on first use.
    [[nodiscard]] static LayerManager& getInst();
    static void Reset();

    LayerManager(const LayerManager&) = delete;
    LayerManager& operator=(const LayerManager&) = delete;
    ~LayerManager();

    // The layer container of that name (a direct child of the root), or null. The root owns it.
    [[nodiscard]] uikit::UiComponent* getLayer(std::string_view name) const;
    // How many children the layer has (0 for an unknown name).
    [[nodiscard]] int childCount(std::string_view name) const;

private:
    LayerManager();
    [[nodiscard]] bool stillOnRoot() const;

    // The root owns the layers; these only watch them.
    std::array<std::weak_ptr<uikit::UiComponent>, 5> layers_;
};

} // namespace Tankorb
