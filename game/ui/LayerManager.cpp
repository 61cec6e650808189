#include "game/ui/LayerManager.h"

#include "engine/core/StaticState.h"
#include "uikit/UiComponent.h"
#include "uikit/UiRoot.h"

#include <memory>

namespace Tankorb {
namespace {

// Never destroyed at exit (the UI root may be gone by then); StaticState resets it.
std::unique_ptr<LayerManager>& theInst() {
    static auto* inst = new std::unique_ptr<LayerManager>();
    return *inst;
}

engine::StaticState::Registrar resetLayers{[] { LayerManager::Reset(); }};

} // namespace

LayerManager& LayerManager::getInst() {
    auto& inst = theInst();
    if (!inst || !inst->stillOnRoot())
        inst.reset(new LayerManager());
    return *inst;
}

void LayerManager::Reset() {
    theInst().reset();
}

LayerManager::LayerManager() {
    uikit::UiRoot& root = uikit::UiRoot::inst();
    uikit::UiComponent& top = root.view();
    for (size_t i = 0; i < arr.size(); ++i) {
        auto layer = std::make_shared<uikit::UiComponent>();
        layer->setName(arr[i]);
        layer->setSize(top.size());
        layer->addRelation(top, uikit::UiRelation::Size);
        // Added in order: later layers are drawn above and hit first.
        top.addChild(layer);
        layers_[i] = layer;
    }
}

// A manager that goes takes its layers (and what they hold) off the root, so that a new one does
// not stack a second set of layers over them.
LayerManager::~LayerManager() {
    for (const auto& weak : layers_)
        if (auto layer = weak.lock())
            layer->dispose();
}

bool LayerManager::stillOnRoot() const {
    if (!uikit::UiRoot::exists())
        return false;
    const uikit::UiComponent& top = uikit::UiRoot::inst().view();
    for (const auto& weak : layers_) {
        auto layer = weak.lock();
        if (!layer || layer->isDisposed() || layer->parent() != &top)
            return false;
    }
    return true;
}

uikit::UiComponent* LayerManager::getLayer(std::string_view name) const {
    for (size_t i = 0; i < arr.size(); ++i) {
        if (name == arr[i]) {
            auto layer = layers_[i].lock();
            return layer && !layer->isDisposed() ? layer.get() : nullptr;
        }
    }
    return nullptr;
}

int LayerManager::childCount(std::string_view name) const {
    const uikit::UiComponent* layer = getLayer(name);
    return layer ? static_cast<int>(layer->numChildren()) : 0;
}

} // namespace Tankorb
