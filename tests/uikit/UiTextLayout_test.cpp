// Line layout with a measuring function of fixed widths (each character 10 units wide, 20 tall;
// bold ones 12), so that every break can be predicted: words wrap whole, wide-script characters
// wrap anywhere, over-long words break between characters, line breaks and spaces at line ends
// behave, and lines align in the box.
#include "support/UiFixture.h"

#include "uikit/UiTextLayout.h"
#include "uikit/UiTextMeasure.h"

namespace {

using uikit::UiTextLayout;

size_t characters(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

class UiTextLayoutTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        uikit::UiTextMeasure::set([](std::string_view, int size, bool bold, std::string_view text) {
            return glm::vec2(float(characters(text)) * (bold ? 12.0f : 10.0f) * float(size) / 20.0f,
                             float(size));
        });
    }
    UiTextLayout layout(std::string_view text, float width,
                        engine::UiTextAlign align = engine::UiTextAlign::Left,
                        glm::vec2 box = glm::vec2(0.0f)) {
        uikit::UiTextStyle base;
        base.size = 20;
        UiTextLayout l;
        UiTextLayout::Options o;
        o.wrapWidth = width;
        o.lineSpacing = 0;
        o.align = align;
        o.box = box;
        l.build(uikit::UiTextMarkup::parse(text, base), o, nullptr);
        return l;
    }
};

TEST_F(UiTextLayoutTest, WrapsWhereItShould) {
    const struct {
        const char* text;
        float width;
        const char* lines;
    } cases[] = {
        {"hello world", 0, "hello world"},    // no wrapping
        {"hello world", 110, "hello world"},  // fits exactly
        {"hello world", 100, "hello\nworld"}, // the space goes at the break
        {"hello   world again", 120, "hello\nworld again"},
        {"abcdefghijkl", 50, "abcde\nfghij\nkl"}, // longer than a line
        {"hi abcdefghijkl", 50, "hi\nabcde\nfghij\nkl"},
        {"坦克大战真好玩", 30, "坦克大\n战真好\n玩"}, // no spaces needed
        {"Tankorb坦克", 75, "Tankorb\n坦克"},
        {"Tankorb坦克", 80, "Tankorb坦\n克"},
        {"one\ntwo", 0, "one\ntwo"},
        {"one\n\nthree", 0, "one\n\nthree"},
        {"a [b]bold[/b] word", 65, "a\nbold\nword"}, // "a " + "bold" is 20 + 48 > 65 only if measured bold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(layout(c.text, c.width).linesText(), c.lines);
    }
}

TEST_F(UiTextLayoutTest, SizesOfLinesAndText) {
    UiTextLayout l = layout("ab\nabcd\n", 0);
    ASSERT_EQ(l.lines().size(), 2u); // a closing line break adds no line
    EXPECT_EQ(l.lines()[0].width, 20.0f);
    EXPECT_EQ(l.lines()[1].width, 40.0f);
    EXPECT_EQ(l.textSize(), glm::vec2(40, 40));
    EXPECT_EQ(layout("", 0).textSize(), glm::vec2(0, 0));
    // Mixed sizes: the line is as tall as its tallest run, and runs share its bottom.
    UiTextLayout m = layout("a[size=40]B[/size]", 0);
    ASSERT_EQ(m.runs().size(), 2u);
    EXPECT_EQ(m.lines()[0].height, 40.0f);
    EXPECT_EQ(m.runs()[0].position, glm::vec2(0, 20));
    EXPECT_EQ(m.runs()[1].position, glm::vec2(10, 0));
    EXPECT_EQ(m.runs()[1].size, glm::vec2(20, 40));
}

TEST_F(UiTextLayoutTest, LinesAlignInTheBox) {
    const struct {
        engine::UiTextAlign align;
        float firstX;
        float secondX;
    } cases[] = {{engine::UiTextAlign::Left, 0, 0},
                 {engine::UiTextAlign::Center, 35, 30},
                 {engine::UiTextAlign::Right, 70, 60}};
    for (const auto& c : cases) {
        UiTextLayout l = layout("abc\nabcd", 0, c.align, {100, 100});
        ASSERT_EQ(l.runs().size(), 2u);
        EXPECT_EQ(l.runs()[0].position.x, c.firstX);
        EXPECT_EQ(l.runs()[1].position.x, c.secondX);
        // Without a box (a text sized to itself) the lines align within the widest one.
        UiTextLayout own = layout("abc\nabcd", 0, c.align);
        EXPECT_EQ(own.runs()[0].position.x, c.firstX * 10.0f / 70.0f);
        EXPECT_EQ(own.runs()[1].position.x, 0.0f);
    }
    uikit::UiTextStyle base;
    base.size = 20;
    UiTextLayout l;
    UiTextLayout::Options o;
    o.verticalAlign = uikit::UiVertAlign::Bottom;
    o.box = {100, 100};
    l.build(uikit::UiTextMarkup::parse("x", base), o, nullptr);
    EXPECT_EQ(l.runs()[0].position.y, 80.0f);
}

TEST_F(UiTextLayoutTest, PicturesTakeTheSizeTheyAreGiven) {
    uikit::UiTextStyle base;
    base.size = 20;
    UiTextLayout l;
    UiTextLayout::Options o;
    o.wrapWidth = 60;
    l.build(uikit::UiTextMarkup::parse("ab[img]ui://T/gem[/img]cd", base), o,
            [](std::string_view url, float size) {
                EXPECT_EQ(url, "ui://T/gem");
                return glm::vec2(size * 1.5f, size);
            });
    EXPECT_EQ(l.linesText(), "ab[img]\ncd");
    ASSERT_EQ(l.runs().size(), 3u);
    EXPECT_TRUE(l.runs()[1].image);
    EXPECT_EQ(l.runs()[1].size, glm::vec2(30, 20));
    EXPECT_EQ(l.runs()[1].position.x, 20.0f);
}

} // namespace
