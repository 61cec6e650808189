// Graphs: a shape, or an empty placeholder that still takes touches, or the holder of a 3D
// object: the draw list gets a render-texture command sized to the graph in pixels, and the
// graph destroys what it owns when replaced or disposed.
#include "support/UiFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "uikit/UiGraph.h"

namespace {

class UiGraphTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        graph = std::make_shared<uikit::UiGraph>();
        graph->setPosition(100, 100);
        graph->setSize(200, 100);
        root().addChild(graph);
    }
    std::shared_ptr<uikit::UiGraph> graph;
};

TEST_F(UiGraphTest, AnEmptyGraphDrawsNothingButTakesTouches) {
    EXPECT_TRUE(root().buildDrawList().empty());
    EXPECT_EQ(root().hitTest(screenOf(*graph, {5, 5})), graph.get());
    uikit::UiShape s;
    s.color = {0, 0, 0, 0.6f};
    graph->setShape(s);
    ASSERT_EQ(root().buildDrawList().size(), 1u);
    EXPECT_EQ(root().drawList()[0].color.a, 0.6f);
}

TEST_F(UiGraphTest, AHeldObjectIsDrawnThroughARenderTarget) {
    root().setScreenSize({375, 667});
    engine::GameObject& effect = scene().createObject("Effect");
    graph->setHeldObject(&effect);
    graph->setHeldPlacement({0, 0, 300}, {100, 100, 100});
    const auto& list = root().buildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, engine::UiDrawKind::RenderTexture);
    ASSERT_NE(list[0].target, nullptr);
    EXPECT_EQ(list[0].target.get(), graph->renderTarget().get());
    EXPECT_EQ(list[0].target->object.get(), &effect);
    EXPECT_EQ(list[0].target->pixelSize, glm::ivec2(100, 50));
    EXPECT_EQ(list[0].target->localPosition, glm::vec3(0, 0, 300));
    EXPECT_EQ(list[0].size, glm::vec2(100, 50));

    scene().destroy(effect); // gone elsewhere: nothing to draw
    EXPECT_EQ(graph->heldObject(), nullptr);
    EXPECT_TRUE(root().buildDrawList().empty());
}

TEST_F(UiGraphTest, OwnedObjectsAreDestroyedWhenReplacedOrDisposed) {
    engine::GameObject& first = scene().createObject("First");
    engine::GameObject& second = scene().createObject("Second");
    engine::GameObject& kept = scene().createObject("Kept");
    auto firstHandle = first.handle();
    graph->setHeldObject(&first);
    graph->setHeldObject(&second);
    EXPECT_TRUE(first.isDestroyed());
    EXPECT_FALSE(second.isDestroyed());
    graph->setHeldObject(&kept, false);
    EXPECT_TRUE(second.isDestroyed());
    graph->dispose();
    EXPECT_FALSE(kept.isDestroyed()); // not the graph's
    runFrames(1);
    EXPECT_FALSE(firstHandle);
}

} // namespace
