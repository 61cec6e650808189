// Lists: items from the default item URL through the pool, the item renderer, the layouts with
// their gaps, selection and item clicks, and scrolling items into view.
#include "support/UiFixture.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "uikit/UiButton.h"
#include "uikit/UiList.h"
#include "uikit/UiScrollPane.h"

namespace {

using nlohmann::json;
using uikit::UiList;
using uikit::UiListLayout;

class UiListTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        const json item = {{"size", {100, 40}},
                           {"extension", "button"},
                           {"controllers", {{{"name", "button"}, {"pages", {"up", "down", "selected"}}}}},
                           {"children", {{{"type", "text"}, {"name", "title"}, {"size", {100, 40}}}}}};
        const json wide = {{"size", {150, 40}}};
        addComponents({{"Item", item}, {"Wide", wide}});
        list = std::make_shared<UiList>();
        list->setDefaultItem("ui://T/Item");
        list->setSize(250, 100);
        root().addChild(list);
    }
    std::shared_ptr<UiList> list;
};

TEST_F(UiListTest, NumItemsFillsThroughTheRenderer) {
    std::vector<int> rendered;
    list->setItemRenderer([&](int i, uikit::UiObject& item) {
        rendered.push_back(i);
        item.setText("item " + std::to_string(i));
    });
    list->setNumItems(3);
    EXPECT_EQ(list->numItems(), 3);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list->getChildAt(2)->text(), "item 2");
    EXPECT_EQ(list->getChildAt(1)->packageItem()->name, "Item");

    // Shrinking keeps the removed items for later; growing takes them back.
    uikit::UiObject* third = list->getChildAt(2);
    list->setNumItems(1);
    EXPECT_EQ(list->poolSize(), 2u);
    list->setNumItems(3);
    EXPECT_EQ(list->poolSize(), 0u);
    EXPECT_TRUE(list->getChildAt(1) == third || list->getChildAt(2) == third);
    EXPECT_EQ(rendered.size(), 7u);
}

TEST_F(UiListTest, LayoutsPlaceItemsWithTheirGaps) {
    const struct {
        UiListLayout layout;
        int lineCount;
        std::vector<glm::vec2> positions;
        glm::vec2 content;
    } cases[] = {
        {UiListLayout::Column, 0, {{0, 0}, {0, 45}, {0, 90}, {0, 135}}, {100, 175}},
        {UiListLayout::Row, 0, {{0, 0}, {110, 0}, {220, 0}, {330, 0}}, {430, 40}},
        // 250 wide: two items of 100 + a gap of 10 fit on a line.
        {UiListLayout::FlowHorizontal, 0, {{0, 0}, {110, 0}, {0, 45}, {110, 45}}, {210, 85}},
        {UiListLayout::FlowHorizontal, 3, {{0, 0}, {110, 0}, {220, 0}, {0, 45}}, {320, 85}},
        // 100 tall: two items of 40 + a gap of 5 fit in a column.
        {UiListLayout::FlowVertical, 0, {{0, 0}, {0, 45}, {110, 0}, {110, 45}}, {210, 85}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.layout));
        list->setLayout(c.layout);
        list->setLineGap(5);
        list->setColumnGap(10);
        list->setLineItemCount(c.lineCount);
        list->setNumItems(4);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(list->getChildAt(i)->position(), c.positions[i]) << i;
        EXPECT_EQ(list->contentSize(), c.content);
    }
}

TEST_F(UiListTest, HiddenItemsTakeNoPlaceAndOtherUrlsMix) {
    list->setLineGap(0);
    list->addItemFromPool();
    list->addItemFromPool("ui://T/Wide");
    list->addItemFromPool();
    list->getChildAt(0)->setVisible(false);
    list->refreshLayout();
    EXPECT_EQ(list->getChildAt(1)->position(), glm::vec2(0, 0));
    EXPECT_EQ(list->getChildAt(2)->position(), glm::vec2(0, 40));
    EXPECT_EQ(list->contentSize(), glm::vec2(150, 80));
    list->removeChildrenToPool();
    EXPECT_EQ(list->poolSize(), 3u);
    EXPECT_NE(list->getFromPool("ui://T/Wide"), nullptr);
    EXPECT_EQ(list->getFromPool("ui://T/Missing"), nullptr);
}

TEST_F(UiListTest, ClickingAnItemSelectsItAndTellsTheListeners) {
    list->setNumItems(2);
    std::vector<std::string> clicked;
    list->onClickItem(
        [&](uikit::UiObject& item) { clicked.push_back(std::to_string(list->getChildIndex(&item))); });
    tapCentre(*list->getChildAt(1));
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_TRUE(list->getChildAt(1)->as<uikit::UiButton>()->selected());
    tapCentre(*list->getChildAt(0));
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_FALSE(list->getChildAt(1)->as<uikit::UiButton>()->selected());
    EXPECT_EQ(clicked, (std::vector<std::string>{"1", "0"}));
    list->setSelectionMode(uikit::UiListSelection::None);
    tapCentre(*list->getChildAt(1));
    EXPECT_EQ(list->selectedIndex(), 0);
    list->setNumItems(0);
    EXPECT_EQ(list->selectedIndex(), -1);
}

TEST_F(UiListTest, ScrollingItemsIntoView) {
    list->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Horizontal);
    list->setLayout(UiListLayout::Row);
    list->setColumnGap(0);
    list->setNumItems(10); // 1000 wide in a view of 250
    uikit::UiScrollPane* pane = list->scrollPane();
    EXPECT_EQ(pane->contentSize(), glm::vec2(1000, 40));
    EXPECT_EQ(pane->maxPos(), glm::vec2(750, 0));
    list->scrollToView(4, false, true);
    EXPECT_EQ(pane->posX(), 400.0f);
    EXPECT_EQ(list->getFirstChildInView(), 4);
    list->scrollToView(1); // already left of the view: its start comes to the left edge
    EXPECT_EQ(pane->posX(), 100.0f);
    list->scrollToView(5); // right of the view: its end comes to the right edge
    EXPECT_EQ(pane->posX(), 350.0f);
    EXPECT_EQ(list->getFirstChildInView(), 3);
    list->scrollToView(9, false, true); // as far as the content allows
    EXPECT_EQ(pane->posX(), 750.0f);
}

TEST_F(UiListTest, ADragEndsOnAnItemWhenSnapping) {
    list->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Horizontal);
    list->setLayout(UiListLayout::Row);
    list->setNumItems(10);
    uikit::UiScrollPane* pane = list->scrollPane();
    pane->setSnapToItem(true);
    int ends = 0;
    pane->onScrollEnd([&] { ++ends; });
    const glm::vec2 start = screenOf(*list, {200, 20});
    root().pointerDown(start);
    root().pointerMove(start - glm::vec2(130, 0)); // 130 along: nearer item 1 (100) than item 2 (200)
    root().pointerUp(start - glm::vec2(130, 0));
    EXPECT_EQ(pane->posX(), 130.0f);
    EXPECT_TRUE(pane->isAnimating());
    uiFrames(30);
    EXPECT_EQ(pane->posX(), 100.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(UiListTest, TheWheelOverASnappingListStepsOneItemANotchAndStopsAtTheEnds) {
    list->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Horizontal);
    list->setLayout(UiListLayout::Row);
    list->setNumItems(10); // starts every 100, at most 750
    uikit::UiScrollPane* pane = list->scrollPane();
    pane->setSnapToItem(true);
    int ends = 0;
    pane->onScrollEnd([&] { ++ends; });
    const glm::vec2 over = screenOf(*list, {120, 20});
    struct Step {
        float notches;
        float expected;
        bool moves;
    };
    // Down scrolls on (to the right), up back; several notches of a frame go as far; the ends hold.
    for (const Step& s : {Step{-1, 100, true}, Step{-1, 200, true}, Step{2, 0, true}, Step{1, 0, false},
                          Step{-3, 300, true}, Step{-20, 750, true}, Step{-1, 750, false}}) {
        SCOPED_TRACE(s.notches);
        EXPECT_EQ(root().wheel(over, s.notches), s.moves);
        uiFrames(30);
        EXPECT_EQ(pane->posX(), s.expected);
    }
    EXPECT_EQ(ends, 5);
    // Notches while the scroll still runs count from where it is heading, not from where it is.
    pane->setPosX(0);
    root().wheel(over, -1);
    uiFrames(3);
    root().wheel(over, -1);
    uiFrames(30);
    EXPECT_EQ(pane->posX(), 200.0f);
    // From the engine's input, where the pointer last was.
    engine().input().injectPointerMove(over.x, over.y);
    engine().input().injectWheel(-1);
    runFrames(1);
    root().processInput(engine().input());
    uiFrames(30);
    EXPECT_EQ(pane->posX(), 300.0f);
}

TEST_F(UiListTest, TheWheelGoesToTheInnermostPaneThatScrollsAndNotWhilePressed) {
    // An outer vertical list holding a horizontal one; the wheel over the inner list scrolls it.
    auto outer = std::make_shared<UiList>();
    outer->setSize(250, 100);
    outer->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Vertical);
    root().addChild(outer);
    list->removeFromParent();
    list->setSize(250, 40);
    list->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Horizontal);
    list->setLayout(UiListLayout::Row);
    list->setNumItems(5);
    outer->addChild(list);
    auto tall = std::make_shared<uikit::UiComponent>();
    tall->setSize(250, 400);
    outer->addChild(tall); // below the inner list: the outer content is 440 high
    outer->setLayout(UiListLayout::Column);
    const glm::vec2 overInner = screenOf(*list, {100, 20});
    EXPECT_TRUE(root().wheel(overInner, -1));
    EXPECT_EQ(list->scrollPane()->posX(), uikit::UiScrollPane::kWheelStep) << "no snapping: at once";
    EXPECT_EQ(outer->scrollPane()->posY(), 0.0f);
    // With nowhere to scroll the inner list lets the outer one have it.
    list->setNumItems(2);
    EXPECT_TRUE(root().wheel(overInner, -1));
    EXPECT_EQ(outer->scrollPane()->posY(), uikit::UiScrollPane::kWheelStep);
    root().pointerDown(overInner);
    EXPECT_FALSE(root().wheel(overInner, -1)) << "a held press owns the pointer";
    root().pointerUp(overInner);
    EXPECT_FALSE(root().wheel(screenOf(*outer, {100, 300}) + glm::vec2(400, 0), -1)) << "nothing under it";
}

// --- virtual lists ---

TEST_F(UiListTest, AVirtualListMakesObjectsOnlyForTheItemsInViewAndHandsThemOnWhileScrolling) {
    list->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Horizontal);
    list->setLayout(UiListLayout::Row);
    list->setColumnGap(10); // a step of 110
    list->setVirtual(true);
    std::vector<int> rendered;
    list->setItemRenderer([&](int index, uikit::UiObject& item) {
        rendered.push_back(index);
        item.setText("item " + std::to_string(index));
    });
    list->setNumItems(1000);
    uikit::UiScrollPane* pane = list->scrollPane();
    EXPECT_EQ(list->numItems(), 1000);
    EXPECT_EQ(pane->contentSize(), glm::vec2(1000 * 110 - 10, 40));
    // A view of 250: items 0..2 are in it, item 3 waits beyond the edge.
    EXPECT_EQ(list->numChildren(), 4u);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list->itemAt(2)->text(), "item 2");
    EXPECT_EQ(list->itemAt(2)->x(), 220.0f);
    EXPECT_EQ(list->itemAt(500), nullptr);

    rendered.clear();
    list->scrollToView(500, false, true);
    EXPECT_EQ(pane->posX(), 500 * 110.0f);
    EXPECT_EQ(list->getFirstChildInView(), 500);
    EXPECT_LE(list->numChildren(), 5u) << "never more objects than the view needs";
    ASSERT_NE(list->itemAt(500), nullptr);
    EXPECT_EQ(list->itemAt(500)->text(), "item 500");
    EXPECT_EQ(list->itemAt(500)->x(), 500 * 110.0f);
    EXPECT_EQ(list->itemAt(0), nullptr);
    EXPECT_EQ(list->childIndexToItemIndex(list->getChildIndex(list->itemAt(501))), 501);
    EXPECT_TRUE(std::find(rendered.begin(), rendered.end(), 501) != rendered.end());
    // A small move renders only what came into view.
    rendered.clear();
    pane->setPosX(500 * 110.0f + 5);
    EXPECT_TRUE(rendered.empty());
    // The first item in view: the first whose end lies beyond the leading edge (gaps included).
    pane->setPosX(500 * 110.0f + 99);
    EXPECT_EQ(list->getFirstChildInView(), 500);
    pane->setPosX(500 * 110.0f + 101);
    EXPECT_EQ(list->getFirstChildInView(), 501);
    // Fewer items: the objects and the content follow.
    list->setNumItems(2);
    EXPECT_EQ(pane->posX(), 0.0f);
    EXPECT_EQ(list->numChildren(), 2u);
    EXPECT_EQ(list->itemAt(1)->text(), "item 1");
    list->setNumItems(0);
    EXPECT_EQ(list->numChildren(), 0u);
    EXPECT_EQ(list->getFirstChildInView(), -1);
}

TEST_F(UiListTest, AVirtualListSnapsSelectsAndRefreshesByItemIndex) {
    list->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Horizontal);
    list->setLayout(UiListLayout::Row);
    list->setVirtual(true);
    int renders = 0;
    list->setItemRenderer([&](int, uikit::UiObject&) { ++renders; });
    list->setNumItems(50);
    uikit::UiScrollPane* pane = list->scrollPane();
    pane->setSnapToItem(true);
    pane->setPosX(2000);
    // A drag of 130 to the left ends on the nearest item start: 2100.
    const glm::vec2 start = screenOf(*list, {200, 20});
    root().pointerDown(start);
    root().pointerMove(start - glm::vec2(130, 0));
    root().pointerUp(start - glm::vec2(130, 0));
    uiFrames(30);
    EXPECT_EQ(pane->posX(), 2100.0f);
    // The wheel steps item by item too.
    root().wheel(start, -1);
    uiFrames(30);
    EXPECT_EQ(pane->posX(), 2200.0f);
    // A click selects by item index; the selection follows the object to whichever item shows it.
    tapCentre(*list->itemAt(23));
    EXPECT_EQ(list->selectedIndex(), 23);
    EXPECT_TRUE(list->itemAt(23)->as<uikit::UiButton>()->selected());
    EXPECT_FALSE(list->itemAt(22)->as<uikit::UiButton>()->selected());
    pane->setPosX(0);
    for (size_t i = 0; i < list->numChildren(); ++i)
        EXPECT_FALSE(list->getChildAt(i)->as<uikit::UiButton>()->selected()) << "item 23 is out of view";
    renders = 0;
    list->refreshItems();
    EXPECT_EQ(renders, int(list->numChildren())) << "only the objects in view render again";
    // Turning virtual off empties the list.
    list->setVirtual(false);
    EXPECT_EQ(list->numItems(), 0);
}

TEST_F(UiListTest, PackagesDeclareVirtualListsOfRowsOrColumnsWithoutStaticItems) {
    const json ok = {{"size", {300, 100}},
                     {"children",
                      {{{"type", "list"},
                        {"name", "list"},
                        {"size", {300, 100}},
                        {"layout", "row"},
                        {"defaultItem", "ui://V/Item"},
                        {"overflow", "scroll"},
                        {"scroll", "horizontal"},
                        {"virtual", true}}}}};
    json flow = ok;
    flow["children"][0]["layout"] = "flowHorizontal";
    json items = ok;
    items["children"][0]["items"] = json::array({{{"url", "ui://V/Item"}}});
    const json item = {{"size", {100, 40}}};
    writePackage("V",
                 {{{"name", "Item"}, {"type", "component"}, {"file", "Item.json"}},
                  {{"name", "Ok"}, {"type", "component"}, {"file", "Ok.json"}},
                  {{"name", "Flow"}, {"type", "component"}, {"file", "Flow.json"}},
                  {{"name", "Items"}, {"type", "component"}, {"file", "Items.json"}}},
                 {{"Item.json", item}, {"Ok.json", ok}, {"Flow.json", flow}, {"Items.json", items}});
    const uikit::UiPackage::AddResult added = uikit::UiPackage::add("UI/V");
    ASSERT_NE(added.package, nullptr);
    std::string problems;
    for (const auto& p : added.errors)
        problems += p + "\n";
    EXPECT_NE(problems.find("Flow.json"), std::string::npos) << problems;
    EXPECT_NE(problems.find("/virtual"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Items.json"), std::string::npos) << problems;
    EXPECT_EQ(problems.find("Ok.json"), std::string::npos) << problems;
    uikit::UiObjectPtr built = uikit::UiPackage::createObject("V", "Ok");
    ASSERT_NE(built, nullptr);
    auto* built_list = built->as<uikit::UiComponent>()->getChildAs<UiList>("list");
    ASSERT_NE(built_list, nullptr);
    EXPECT_TRUE(built_list->isVirtual());
    built_list->setNumItems(100);
    EXPECT_EQ(built_list->numItems(), 100);
    EXPECT_EQ(built_list->numChildren(), 4u);
}

} // namespace
