// The five UI layers on the toolkit's root.
#include "game/ui/LayerManager.h"

#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiRoot.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

// Checks that LayerManager keeps five named layers as children of the UI root, stacked in a fixed
// order and sized with it. The layers are put there by getInst, so each test calls it before
// looking at the root, and again after the root or the manager was reset.
class LayerManagerTest : public testsupport::UiFixture {};

TEST_F(LayerManagerTest, FiveLayersAreAddedToTheRootBottomToTopAndFollowItsSize) {
    LayerManager& layers = LayerManager::getInst();
    // Listed in child order, so index 0 is the bottom layer.
    const char* expected[] = {"Sprite", "Window", "Top", "Guide", "TopTop"};
    ASSERT_EQ(root().view().numChildren(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        uikit::UiComponent* layer = layers.getLayer(expected[i]);
        ASSERT_NE(layer, nullptr) << expected[i];
        EXPECT_EQ(root().view().getChildAt(i), layer) << expected[i];
        EXPECT_EQ(layer->name(), expected[i]);
        EXPECT_EQ(layer->size(), root().size());
    }
    EXPECT_EQ(layers.getLayer("Popup"), nullptr);
    EXPECT_EQ(&LayerManager::getInst(), &layers); // one set of layers

    root().setScreenSize({1080, 1334}); // a wider screen: the root grows, the layers with it
    EXPECT_GT(root().size().x, 750.0f);
    EXPECT_EQ(layers.getLayer("TopTop")->size(), root().size());
}

TEST_F(LayerManagerTest, ALaterLayerIsHitAboveAnEarlierOne) {
    LayerManager& layers = LayerManager::getInst();
    auto below = std::make_shared<uikit::UiComponent>();
    below->setSize(100, 100);
    below->setOpaque(true);
    auto above = std::make_shared<uikit::UiComponent>();
    above->setSize(100, 100);
    above->setOpaque(true);
    // The upper layer is filled first, so the hit below follows from the layer order and not from
    // which child was added last.
    layers.getLayer("Guide")->addChild(above);
    layers.getLayer("Sprite")->addChild(below);
    EXPECT_EQ(root().hitTest(screenOf(*below, {50, 50})), above.get());
    EXPECT_EQ(layers.childCount("Guide"), 1);
    EXPECT_EQ(layers.childCount("Top"), 0);
    EXPECT_EQ(layers.childCount("nope"), 0);
}

TEST_F(LayerManagerTest, LayersAreMadeAgainOnANewRootAndNotStackedOnReset) {
    (void)LayerManager::getInst();
    uikit::UiRoot::reset();
    LayerManager& layers = LayerManager::getInst();
    ASSERT_NE(layers.getLayer("Window"), nullptr);
    // The parent check rules out layers still attached to the old root.
    EXPECT_EQ(layers.getLayer("Window")->parent(), &root().view());
    EXPECT_EQ(root().view().numChildren(), 5u);

    LayerManager::Reset(); // the root stays: the old layers leave it
    (void)LayerManager::getInst();
    // Layers left behind by Reset would make this 10.
    EXPECT_EQ(root().view().numChildren(), 5u);
}

} // namespace
} // namespace Tankorb
