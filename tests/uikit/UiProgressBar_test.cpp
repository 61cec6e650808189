// Progress bars: the bar child's width (or fill amount, or height) follows the value within
// min..max, the title shows it as its type says, resizing keeps the bar's full size in step, and
// tweened values arrive.
#include "support/UiFixture.h"

#include "uikit/UiImage.h"
#include "uikit/UiProgressBar.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTween.h"

namespace {

using uikit::UiProgressBar;
using uikit::UiProgressTitle;

// A 200 x 20 bar holds an image named "bar" and a text named "title", the names the tests look
// them up by. captureBars() comes last because the children must already be in place at their full
// size; a value then takes its share of that 200.
class UiProgressBarTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        bar = std::make_shared<UiProgressBar>();
        bar->setSize(200, 20);
        auto fill = std::make_shared<uikit::UiImage>();
        fill->setName("bar");
        fill->setSize(200, 20);
        bar->addChild(fill);
        auto title = std::make_shared<uikit::UiTextField>();
        title->setName("title");
        bar->addChild(title);
        bar->captureBars();
    }
    std::shared_ptr<UiProgressBar> bar;
    uikit::UiObject* barChild() { return bar->getChild("bar"); }
};

TEST_F(UiProgressBarTest, TheBarAndTitleFollowTheValue) {
    // Widths are the value's share of the range times 200, in whole units: 1 of 0..3 gives 66.7,
    // so 67, and 12.5 of 0..40 gives 62.5, so 63. Values outside the range are held at its ends.
    const struct {
        float min, max, value;
        UiProgressTitle type;
        float width;
        const char* title;
    } cases[] = {
        {0, 100, 50, UiProgressTitle::Percent, 100, "50%"},
        {0, 100, 150, UiProgressTitle::Percent, 200, "100%"},
        {0, 100, -5, UiProgressTitle::Percent, 0, "0%"},
        {0, 10, 3, UiProgressTitle::ValueAndMax, 60, "3/10"},
        {0, 3, 1, UiProgressTitle::Percent, 67, "33%"},
        {10, 20, 15, UiProgressTitle::Value, 100, "15"},
        {0, 40, 12.5f, UiProgressTitle::Value, 63, "12.5"},
        {0, 40, 10, UiProgressTitle::Max, 50, "40"},
        {5, 5, 5, UiProgressTitle::Percent, 0, "0%"}, // an empty range shows nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " " << c.value);
        bar->setTitleType(c.type);
        // One bar serves all the rows, so the range can be upside down for a moment: going from
        // 0..3 to 10..20, min is 10 while max is still 3. The checks wait for the last setter.
        bar->setMin(c.min);
        bar->setMax(c.max);
        bar->setValue(c.value);
        EXPECT_EQ(barChild()->width(), c.width);
        EXPECT_EQ(bar->getChild("title")->text(), c.title);
    }
}

TEST_F(UiProgressBarTest, AFilledImageBarUsesItsFillAmount) {
    auto gauge = std::make_shared<UiProgressBar>();
    auto image = std::make_shared<uikit::UiImage>();
    image->setName("bar");
    image->setSize(200, 20);
    engine::UiFill f;
    f.method = engine::UiFillMethod::Radial;
    image->setFill(f);
    gauge->addChild(image);
    gauge->captureBars();
    gauge->setMax(4);
    gauge->setValue(1);
    // 1 of 0..4 is a quarter, and it shows in the fill while the width stays whole.
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->width(), 200.0f);
}

TEST_F(UiProgressBarTest, ResizingKeepsTheFullSizeInStep) {
    bar->setValue(50);
    bar->setSize(300, 20);
    // Half of the new 300; a full size left at 200 would give 100.
    EXPECT_EQ(barChild()->width(), 150.0f);
}

TEST_F(UiProgressBarTest, TweenedValues) {
    bar->setValue(0);
    auto t = bar->tweenValue(100, 0.5f);
    t->setEase(uikit::UiEase::Linear);
    // 15 frames of 1/60 s are 0.25 s, half of the tween; 20 more pass its end, where the value
    // must be exactly 100.
    uiFrames(15, 1.0f / 60.0f);
    EXPECT_NEAR(bar->value(), 50.0f, 0.01f);
    uiFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(bar->value(), 100.0f);
    bar->tweenValue(0, 1.0f);
    bar->dispose();
    uiFrames(100);
    EXPECT_EQ(bar->value(), 100.0f); // the tween died with the bar
}

} // namespace
