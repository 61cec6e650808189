// Markup: tags become styles (nested and closed in order), pictures and line breaks come out as
// their own pieces, and anything that is not well-formed markup stays in the text as written.
#include "uikit/UiTextMarkup.h"

#include <gtest/gtest.h>

namespace {

using uikit::UiTextMarkup;
using uikit::UiTextSpan;
using uikit::UiTextStyle;

// Each channel is exactly 0 or 1, so describe() can print it as a single digit.
const glm::vec4 kBlack{0, 0, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

// "text|size|r|bold" for each span, images as "img:url".
std::string describe(const std::vector<UiTextSpan>& spans) {
    std::string out;
    for (const auto& s : spans) {
        if (!out.empty())
            out += " / ";
        // A picture prints only its address, so the cases below don't check its size, colour or
        // weight.
        if (s.image) {
            out += "img:" + s.text;
            continue;
        }
        // int() cuts off fractions, and blue and alpha are left out: red at half alpha still
        // prints as 10.
        out += s.text + "|" + std::to_string(int(s.style.size)) + "|" + std::to_string(int(s.style.color.r)) +
               std::to_string(int(s.style.color.g)) + "|" + (s.style.bold ? "b" : "");
    }
    return out;
}

// A closing tag brings back the style around it, not the base: in the nested case the second r is
// red again. An unclosed [color] still takes effect, while an unclosed [img] stays as text.
TEST(UiTextMarkupTest, TagsBecomeStyles) {
    UiTextStyle base;
    base.size = 20;
    base.color = kBlack;
    const struct {
        const char* text;
        const char* spans;
    } cases[] = {
        {"plain", "plain|20|00|"},
        {"a[color=#FF0000]red[/color]b", "a|20|00| / red|20|10| / b|20|00|"},
        {"[color=#FF0000]r[color=#00FF00]g[/color]r[/color]", "r|20|10| / g|20|01| / r|20|10|"},
        {"[b]bold [size=30]big[/size][/b] x", "bold |20|00|b / big|30|00|b /  x|20|00|"},
        {"12.50[size=30]元[/size]", "12.50|20|00| / 元|30|00|"},
        {"x[img]ui://T/diamond[/img]y", "x|20|00| / img:ui://T/diamond / y|20|00|"},
        {"one[br]two", "one\ntwo|20|00|"},
        {"[/color]stray", "[/color]stray|20|00|"},                 // nothing open
        {"[color=red]no[/color]", "[color=red]no[/color]|20|00|"}, // not a colour
        {"[size=abc]x", "[size=abc]x|20|00|"},
        {"[u]unknown[/u]", "[u]unknown[/u]|20|00|"},
        {"open [b", "open [b|20|00|"},
        {"[img]never closed", "[img]never closed|20|00|"},
        {"[color=#FF000080]half", "half|20|10|"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describe(UiTextMarkup::parse(c.text, base)), c.spans);
    }
}

TEST(UiTextMarkupTest, PlainKeepsTagsAsText) {
    UiTextStyle base;
    auto spans = UiTextMarkup::plain("[b]x[/b]", base);
    // The next lines index spans[0], so a wrong count must end the test here.
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, "[b]x[/b]");
    EXPECT_FALSE(spans[0].style.bold);
}

TEST(UiTextMarkupTest, Colours) {
    // An empty optional never equals a colour, so a refused string fails the check without being
    // dereferenced.
    EXPECT_EQ(UiTextMarkup::parseColor("#FF0000"), kRed);
    EXPECT_EQ(UiTextMarkup::parseColor("00ff00"), kGreen);
    auto half = UiTextMarkup::parseColor("#00000080");
    ASSERT_TRUE(half);
    // Hex 80 is 128, so alpha is 128/255, about 0.502.
    EXPECT_NEAR(half->a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(UiTextMarkup::parseColor("#FFF"));
    EXPECT_FALSE(UiTextMarkup::parseColor("#GG0000"));
}

} // namespace
