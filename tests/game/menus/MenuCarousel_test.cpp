// The menus' carousel on a list of its own: the scale rule, which entry is selected (item i first
// in view selects entry i), the middle item at twice its size, and every way the player scrolls
// it — arrows (one entry a tap, with animation, taps adding up), the wheel, a drag that snaps, a
// tap on a side item — with the arrows shown only where there is somewhere to go.
#include "game/menus/MenuCarousel.h"

#include "support/UiFixture.h"
#include "uikit/UiButton.h"
#include "uikit/UiList.h"
#include "uikit/UiScrollPane.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Tankorb {
namespace {

using nlohmann::json;

class MenuCarouselTest : public testsupport::UiFixture {
protected:
    static constexpr float W = 100.0f; // item width; the list shows three

    void SetUp() override {
        UiFixture::SetUp();
        const json item = {{"size", {W, 80}}, {"pivot", {0.5, 0.5}}, {"opaque", true}};
        const json arrow = {{"size", {40, 40}}, {"extension", "button"}};
        addComponents({{"Item", item}, {"Arrow", arrow}});
        list = std::make_shared<uikit::UiList>();
        list->setDefaultItem("ui://T/Item");
        list->setSize(3 * W, 80);
        list->setPosition(100, 100);
        list->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Horizontal);
        root().addChild(list);
        left = root().addChild(uikit::UiPackage::createObjectFromUrl("ui://T/Arrow"));
        right = root().addChild(uikit::UiPackage::createObjectFromUrl("ui://T/Arrow"));
        left->setPosition(20, 300);
        right->setPosition(500, 300);
    }
    void TearDown() override {
        if (carousel) {
            carousel->Dispose();
            delete carousel;
        }
        UiFixture::TearDown();
    }
    MenuCarousel& make(bool padded, int entries) {
        carousel = new MenuCarousel(list.get(), padded);
        carousel->BindArrows(left, right);
        carousel->onSelect = [this](int e) { selections.push_back(e); };
        carousel->SetEntries(entries, [this](int e, uikit::UiObject& item) {
            item.setName("entry" + std::to_string(e));
            ++renders;
        });
        return *carousel;
    }
    [[nodiscard]] float scaleOfItem(int index) const { return list->itemAt(index)->scaleX(); }
    [[nodiscard]] float pos() const { return list->scrollPane()->posX(); }

    std::shared_ptr<uikit::UiList> list;
    uikit::UiObject* left = nullptr;
    uikit::UiObject* right = nullptr;
    MenuCarousel* carousel = nullptr;
    std::vector<int> selections;
    int renders = 0;
};

TEST(MenuCarouselScale, TwiceTheSizeOnTheCentreLineDownToNormalOneItemAway) {
    struct Case {
        float distance, scale;
    };
    for (const Case& c : {Case{0, 2.0f}, Case{25, 1.75f}, Case{-50, 1.5f}, Case{100, 1.0f}, Case{-100, 1.0f},
                          Case{101, 1.0f}, Case{400, 1.0f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_FLOAT_EQ(MenuCarousel::ScaleAt(c.distance, 100.0f), c.scale);
    }
    EXPECT_FLOAT_EQ(MenuCarousel::ScaleAt(10.0f, 0.0f), 1.0f) << "no width, no scaling";
}

TEST_F(MenuCarouselTest, PaddedItemIFirstInViewSelectsEntryIShownInTheMiddleAtTwiceItsSize) {
    MenuCarousel& c = make(true, 5);
    ASSERT_EQ(list->numItems(), 7) << "an empty item at each end";
    EXPECT_EQ(renders, 3) << "the entries in view and one beyond; the ends are not entries";
    EXPECT_TRUE(list->isVirtual());
    EXPECT_EQ(list->itemAt(0)->alpha(), 0.0f);
    EXPECT_EQ(list->itemAt(1)->name(), "entry0");
    c.ScrollToEntry(4);
    EXPECT_EQ(list->itemAt(6)->alpha(), 0.0f);
    EXPECT_EQ(list->itemAt(5)->alpha(), 1.0f) << "an object handed on shows its new item";
    for (int entry = 0; entry < 5; ++entry) {
        SCOPED_TRACE(entry);
        c.ScrollToEntry(entry);
        EXPECT_EQ(list->getFirstChildInView(), entry);
        EXPECT_EQ(c.GetSelectedEntry(), entry);
        EXPECT_EQ(c.ItemOfEntry(entry), list->itemAt(entry + 1));
        EXPECT_FLOAT_EQ(scaleOfItem(entry + 1), 2.0f) << "the middle one";
        EXPECT_FLOAT_EQ(scaleOfItem(entry), 1.0f);
        EXPECT_FLOAT_EQ(scaleOfItem(entry + 2), 1.0f);
    }
    // Half an item on from entry 1: the two items nearest the centre line share it.
    list->scrollPane()->setPosX(1.5f * W);
    EXPECT_EQ(c.GetSelectedEntry(), 1);
    EXPECT_FLOAT_EQ(scaleOfItem(2), 1.5f);
    EXPECT_FLOAT_EQ(scaleOfItem(3), 1.5f);
    EXPECT_FLOAT_EQ(scaleOfItem(4), 1.0f);
    c.ScrollToEntry(99);
    EXPECT_EQ(c.GetSelectedEntry(), 4) << "clamped to the last entry";
}

TEST_F(MenuCarouselTest, PlainOneItemPerEntryAndNoScaling) {
    list->setSize(W, 80); // one item in view
    MenuCarousel& c = make(false, 4);
    ASSERT_EQ(list->numItems(), 4);
    c.ScrollToEntry(2);
    EXPECT_EQ(list->getFirstChildInView(), 2);
    EXPECT_EQ(c.GetSelectedEntry(), 2);
    EXPECT_EQ(list->itemAt(2)->name(), "entry2");
    EXPECT_FLOAT_EQ(scaleOfItem(2), 1.0f);
}

TEST_F(MenuCarouselTest, ArrowsStepOneEntryWithAnimationAndShowOnlyWhereThereIsSomewhereToGo) {
    MenuCarousel& c = make(true, 3);
    c.ScrollToEntry(0);
    EXPECT_FALSE(left->visible());
    EXPECT_TRUE(right->visible());
    selections.clear();
    tapCentre(*right);
    EXPECT_EQ(pos(), 0.0f) << "animated";
    uiFrames(30);
    EXPECT_EQ(pos(), W);
    EXPECT_EQ(c.GetSelectedEntry(), 1);
    EXPECT_EQ(selections.back(), 1);
    EXPECT_TRUE(left->visible());
    EXPECT_TRUE(right->visible());
    // Two taps before the first step ends go two entries on; the last entry hides the arrow.
    c.ScrollToEntry(0);
    tapCentre(*right);
    uiFrames(4);
    tapCentre(*right);
    uiFrames(30);
    EXPECT_EQ(c.GetSelectedEntry(), 2);
    EXPECT_FALSE(right->visible());
    EXPECT_TRUE(left->visible());
    tapCentre(*left);
    uiFrames(30);
    EXPECT_EQ(c.GetSelectedEntry(), 1);
    EXPECT_FLOAT_EQ(scaleOfItem(2), 2.0f);
}

TEST_F(MenuCarouselTest, TheWheelADragAndATapOnASideItemScrollItToAnEntry) {
    MenuCarousel& c = make(true, 6);
    c.ScrollToEntry(2);
    const glm::vec2 middle = screenOf(*list, {1.5f * W, 40});
    // The wheel: one entry a notch, down to the right.
    EXPECT_TRUE(root().wheel(middle, -1));
    uiFrames(30);
    EXPECT_EQ(c.GetSelectedEntry(), 3);
    EXPECT_TRUE(root().wheel(middle, 2));
    uiFrames(30);
    EXPECT_EQ(c.GetSelectedEntry(), 1);
    // A drag of 1.3 items to the left ends on the entry one on.
    root().pointerDown(middle);
    root().pointerMove(middle - glm::vec2(0.7f * W, 0));
    root().pointerUp(middle - glm::vec2(0.7f * W, 0));
    uiFrames(30);
    EXPECT_EQ(pos(), 2 * W);
    EXPECT_EQ(c.GetSelectedEntry(), 2);
    // A tap on the right-hand item brings its entry to the middle.
    selections.clear();
    tap(screenOf(*list, {2.5f * W, 40}));
    uiFrames(30);
    EXPECT_EQ(c.GetSelectedEntry(), 3);
    EXPECT_EQ(selections.back(), 3);
    // The empty end item takes a tap without moving anything.
    c.ScrollToEntry(0);
    tap(screenOf(*list, {0.5f * W, 40}));
    uiFrames(30);
    EXPECT_EQ(c.GetSelectedEntry(), 0);
}

TEST_F(MenuCarouselTest, NoEntriesNoSelectionAndNoArrows) {
    MenuCarousel& c = make(true, 0);
    EXPECT_EQ(c.GetSelectedEntry(), -1);
    EXPECT_FALSE(left->visible());
    EXPECT_FALSE(right->visible());
    c.Step(1);
    c.ScrollToEntry(3);
    EXPECT_TRUE(selections.empty());
}

} // namespace
} // namespace Tankorb
