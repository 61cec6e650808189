// Images in the draw list: a shape becomes a rounded rectangle with its radius and border in
// screen pixels, a picture an image quad with its file, both carry tint and fill, and an empty
// fill draws nothing.
#include "support/UiFixture.h"

#include "uikit/UiImage.h"

namespace {

// Puts one 100 x 40 image under the root, sets it up as a shape or a picture, and reads the
// resulting draw commands. Each buildDrawList call reflects the image's state at that moment, so
// the tests change a property and build again.
class UiImageTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        // GoogleTest does not call a base SetUp by itself, and root() is used below.
        UiFixture::SetUp();
        image = std::make_shared<uikit::UiImage>();
        image->setPosition(10, 20);
        image->setSize(100, 40);
        root().addChild(image);
    }
    std::shared_ptr<uikit::UiImage> image;
};

TEST_F(UiImageTest, ShapeBecomesARoundedRectInScreenPixels) {
    root().setScreenSize({375, 667}); // content scale 0.5
    uikit::UiShape shape;
    shape.color = {0, 0, 1, 1};
    shape.radius = 20;
    shape.borderWidth = 4;
    shape.borderColor = {1, 1, 1, 1};
    shape.gradient = true;
    shape.gradientEnd = {0, 0, 0, 1};
    image->setShape(shape);
    image->setAlpha(0.5f);
    image->setColor({1, 0.5f, 1, 1});
    const auto& list = root().buildDrawList();
    ASSERT_EQ(list.size(), 1u);
    const auto& c = list[0];
    EXPECT_EQ(c.kind, engine::UiDrawKind::Rect);
    // The top edge is at 20 * 0.5 = 10 and the height is 40 * 0.5 = 20, so the lower-left corner
    // is 30 pixels below the top of the screen.
    EXPECT_EQ(c.position, glm::vec2(5, 667 - 10 - 20));
    EXPECT_EQ(c.size, glm::vec2(50, 20));
    // Radius and border width shrink with the content scale too: 20 to 10 and 4 to 2.
    EXPECT_EQ(c.radius, 10.0f);
    EXPECT_EQ(c.borderWidth, 2.0f);
    EXPECT_EQ(c.color, glm::vec4(0, 0, 1, 0.5f));
    // The border stays white although the image colour has a green of 0.5: it takes the image's
    // alpha but not its colour.
    EXPECT_EQ(c.borderColor, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_TRUE(c.gradient);
    EXPECT_EQ(c.gradientEnd, glm::vec4(0, 0, 0, 0.5f));
}

TEST_F(UiImageTest, PictureWithTintAndFill) {
    image->setTexture("UI/T/gem.png");
    image->setColor({1, 0, 0, 1});
    engine::UiFill fill;
    fill.method = engine::UiFillMethod::Radial;
    fill.origin = 2;
    image->setFill(fill);
    // Amounts above 1 are clamped, so 1.7 reads back as 1.
    image->setFillAmount(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    // Changes only the amount; the method and origin given to setFill stay, as the checks below
    // show.
    image->setFillAmount(0.25f);
    const auto& list = root().buildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, engine::UiDrawKind::Image);
    EXPECT_EQ(list[0].texturePath, "UI/T/gem.png");
    EXPECT_EQ(list[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list[0].fill.method, engine::UiFillMethod::Radial);
    EXPECT_EQ(list[0].fill.amount, 0.25f);
    EXPECT_EQ(list[0].fill.origin, 2);
    image->setFillAmount(0.0f);
    EXPECT_TRUE(root().buildDrawList().empty());
}

TEST_F(UiImageTest, NothingToDrawAndNothingHidden) {
    EXPECT_TRUE(root().buildDrawList().empty()); // neither shape nor picture
    image->setTexture("a.png");
    image->setVisible(false);
    EXPECT_TRUE(root().buildDrawList().empty());
    // Shown again, so that the zero alpha alone accounts for the empty list that follows.
    image->setVisible(true);
    image->setAlpha(0.0f);
    EXPECT_TRUE(root().buildDrawList().empty());
}

} // namespace
