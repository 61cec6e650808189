// Text fields with a measuring function of fixed widths (each character 10 units per 20 of font
// size): wrapping at the box width, the auto-size modes, the default font, and the text runs the
// draw list gets (colours from markup, pixel sizes at the content scale, boxes on screen).
#include "support/UiFixture.h"

#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

namespace {

using uikit::UiAutoSize;
using uikit::UiTextField;

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: the two
// bytes C3 A9 count once.
size_t characters(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

class UiTextFieldTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A character is half the font size wide and a line as tall as the font size, whatever the
        // font or weight, so "hello world" at 20 is 110 x 20. Set before the field is made, so
        // that its layouts use these sizes from the start.
        uikit::UiTextMeasure::set([](std::string_view, int size, bool, std::string_view text) {
            return glm::vec2(float(characters(text)) * 10.0f * float(size) / 20.0f, float(size));
        });
        field = std::make_shared<UiTextField>();
        field->setFontSize(20);
        field->setLineSpacing(0);
        root().addChild(field);
    }
    std::shared_ptr<UiTextField> field;
};

TEST_F(UiTextFieldTest, AutoSizeModes) {
    const struct {
        UiAutoSize mode;
        bool singleLine;
        const char* lines;
        glm::vec2 box;
    } cases[] = {
        {UiAutoSize::None, false, "hello\nworld", {100, 50}},   // wraps, the box stays
        {UiAutoSize::None, true, "hello world", {100, 50}},     // one line, overflowing
        {UiAutoSize::Both, false, "hello world", {110, 20}},    // no wrapping; the box fits
        {UiAutoSize::Height, false, "hello\nworld", {100, 40}}, // wraps; the height follows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Emptied first so that switching modes does not work on the previous row's text. The size
        // is set after the mode because the row before may have resized the box, and the text goes
        // in last, to be laid out with these settings.
        field->setText("");
        field->setAutoSize(c.mode);
        field->setSingleLine(c.singleLine);
        field->setSize(100, 50);
        field->setText("hello world");
        EXPECT_EQ(field->layout().linesText(), c.lines);
        EXPECT_EQ(field->size(), c.box);
    }
}

TEST_F(UiTextFieldTest, HeightFollowsWhenTheWidthChanges) {
    field->setAutoSize(UiAutoSize::Height);
    field->setSize(60, 10);
    field->setText("aa bb cc dd");
    EXPECT_EQ(field->height(), 40.0f); // "aa bb" / "cc dd"
    // No setText here: 110 of text wrapped at 60 gives two lines, and widening alone must lay it
    // out again as one.
    field->setWidth(200);
    EXPECT_EQ(field->height(), 20.0f);
}

TEST_F(UiTextFieldTest, ShrinkMakesTheTextFit) {
    field->setAutoSize(UiAutoSize::Shrink);
    field->setSingleLine(true);
    field->setSize(50, 30);
    field->setText("abcdefghij"); // 100 wide at size 20
    // Fitting 100 into 50 asks for a scale of about 0.5; the bounds leave room for font sizes
    // being whole numbers.
    EXPECT_LE(field->textSize().x, 50.5f);
    EXPECT_LT(field->shrinkScale(), 0.55f);
    EXPECT_GT(field->shrinkScale(), 0.4f);
    // 30 wide fits in 50, so the earlier shrinking must not linger.
    field->setText("abc");
    EXPECT_EQ(field->shrinkScale(), 1.0f);
}

TEST_F(UiTextFieldTest, DrawsRunsWithMarkupColoursAtScreenPixelSizes) {
    root().setScreenSize({375, 667}); // content scale 0.5
    uikit::UiTextField::setDefaultFont("DIN-Medium");
    field->setPosition(100, 100);
    field->setAutoSize(UiAutoSize::Both);
    field->setColor({1, 1, 1, 1});
    field->setText("x[color=#FF0000]red[/color]");
    const engine::UiDrawList& list = root().buildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, engine::UiDrawKind::Text);
    EXPECT_EQ(list[0].text, "x");
    EXPECT_EQ(list[0].font, "DIN-Medium");
    EXPECT_EQ(list[0].pixelSize, 10);
    EXPECT_EQ(list[0].color, glm::vec4(1, 1, 1, 1));
    // UI (100, 100) is 50 pixels in from the left and the top at scale 0.5. Screen y grows upwards
    // and the position is the box's lower left corner, hence 667 - 50 - 10.
    EXPECT_EQ(list[0].position, glm::vec2(50, 667 - 50 - 10));
    EXPECT_EQ(list[0].size, glm::vec2(5, 10));
    EXPECT_EQ(list[1].text, "red");
    EXPECT_EQ(list[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list[1].position.x, 55.0f);
    field->setMarkup(false);
    root().buildDrawList();
    ASSERT_EQ(root().drawList().size(), 1u);
    EXPECT_EQ(root().drawList()[0].text, "x[color=#FF0000]red[/color]");
}

TEST_F(UiTextFieldTest, SetTextOfTheSameStringKeepsTheLayout) {
    field->setSize(200, 50);
    field->setText("same");
    // The address of the first run's characters stands for the layout: setting an equal string
    // must leave it where it is.
    const auto* first = &field->layout().runs()[0].text;
    const char* storage = first->data();
    field->setText("same");
    EXPECT_EQ(field->layout().runs()[0].text.data(), storage);
    EXPECT_EQ(field->text(), "same");
}

TEST_F(UiTextFieldTest, TextsTakeNoTouchesUnlessMadeTouchable) {
    field->setSize(100, 40);
    field->setText("tap");
    const glm::vec2 at = screenOf(*field, {10, 10});
    EXPECT_EQ(root().hitTest(at), nullptr);
    // The point lies within the 30 x 20 of the text itself, so the miss before was not for want of
    // letters there.
    field->setTouchableBox(true);
    EXPECT_EQ(root().hitTest(at), field.get());
}

} // namespace
