// The UI draw list: rebuilding it reuses its storage (no allocation for the same commands), every
// added command starts from its defaults (nothing leaks from the previous frame), and clips are
// intersected with the clips around them.
#include "engine/render/UiDrawList.h"

#include <gtest/gtest.h>

namespace {

TEST(UiDrawListTest, ClearKeepsStorageAndAddResetsEveryField) {
    engine::UiDrawList list;
    engine::UiDrawCommand& t = list.add(engine::UiDrawKind::Text);
    t.text = "a text long enough to live on the heap, not in the small-string buffer";
    t.font = "DIN-Medium";
    t.pixelSize = 30;
    t.color = {1, 0, 0, 0.5f};
    t.grayed = true;
    t.fill.method = engine::UiFillMethod::Radial;
    t.image = std::make_shared<engine::UiImageData>();
    t.target = std::make_shared<engine::UiRenderTarget>();
    const char* storage = t.text.data();
    ASSERT_EQ(list.size(), 1u);

    list.clear();
    EXPECT_TRUE(list.empty());
    engine::UiDrawCommand& r = list.add(engine::UiDrawKind::Rect);
    EXPECT_EQ(r.kind, engine::UiDrawKind::Rect);
    EXPECT_TRUE(r.text.empty());
    EXPECT_TRUE(r.font.empty());
    EXPECT_EQ(r.pixelSize, 0);
    EXPECT_EQ(r.color, glm::vec4(1.0f));
    EXPECT_FALSE(r.grayed);
    EXPECT_EQ(r.fill.method, engine::UiFillMethod::None);
    EXPECT_EQ(r.image, nullptr);
    EXPECT_EQ(r.target, nullptr);
    // The same slot, with its string storage kept for the next text.
    r.text = "another text long enough to live on the heap, not in the buffer";
    EXPECT_EQ(r.text.data(), storage);
}

TEST(UiDrawListTest, ClipsAreIntersectedWithTheEnclosingClip) {
    engine::UiDrawList list;
    EXPECT_FALSE(list.clipped());
    auto outer = list.pushClip({10, 10}, {100, 100});
    EXPECT_EQ(outer.position, glm::vec2(10, 10));
    auto inner = list.pushClip({50, 0}, {100, 40});
    EXPECT_EQ(inner.position, glm::vec2(50, 10));
    EXPECT_EQ(inner.size, glm::vec2(60, 30));
    auto outside = list.pushClip({500, 500}, {10, 10});
    EXPECT_EQ(outside.size, glm::vec2(0, 0));
    EXPECT_EQ(list.openClips(), 3u);
    list.popClip();
    list.popClip();
    EXPECT_EQ(list.currentClip().position, glm::vec2(10, 10));
    list.popClip();
    EXPECT_EQ(list.openClips(), 0u);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[1].kind, engine::UiDrawKind::ClipPush);
    EXPECT_EQ(list[1].position, glm::vec2(50, 10));
    EXPECT_EQ(list[5].kind, engine::UiDrawKind::ClipPop);
}

TEST(UiDrawListTest, FillIsActiveOnlyWhenItCutsSomething) {
    const struct {
        engine::UiFillMethod method;
        float amount;
        bool active;
    } cases[] = {{engine::UiFillMethod::None, 0.3f, false},
                 {engine::UiFillMethod::Horizontal, 1.0f, false},
                 {engine::UiFillMethod::Horizontal, 0.3f, true},
                 {engine::UiFillMethod::Radial, 0.0f, true}};
    for (const auto& c : cases) {
        engine::UiFill f;
        f.method = c.method;
        f.amount = c.amount;
        EXPECT_EQ(f.active(), c.active) << int(c.method) << " " << c.amount;
    }
}

} // namespace

namespace {

// A picture or 3D holder dropped by the interface is released when the list is cleared, even
// though the list keeps the command's storage for the next frame.
TEST(UiDrawListTest, ClearLetsGoOfPicturesAndRenderTargets) {
    engine::UiDrawList list;
    auto picture = std::make_shared<engine::UiImageData>();
    auto target = std::make_shared<engine::UiRenderTarget>();
    list.add(engine::UiDrawKind::Image).image = picture;
    list.add(engine::UiDrawKind::RenderTexture).target = target;
    std::weak_ptr<engine::UiImageData> pictureLeft = picture;
    std::weak_ptr<engine::UiRenderTarget> targetLeft = target;
    picture.reset();
    target.reset();
    EXPECT_FALSE(pictureLeft.expired()) << "the list holds them while the frame is drawn";
    list.clear();
    EXPECT_TRUE(pictureLeft.expired());
    EXPECT_TRUE(targetLeft.expired());
}

} // namespace
