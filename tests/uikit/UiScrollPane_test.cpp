// Scroll panes: positions clamp to the content, animated scrolls end with the scroll-end
// listeners (and not when the owner goes), and only a move along the pane's direction past the
// threshold starts a drag.
#include "support/UiFixture.h"

#include "uikit/UiScrollPane.h"

namespace {

class UiScrollPaneTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        owner = std::make_shared<uikit::UiComponent>();
        owner->setSize(100, 100);
        owner->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Vertical);
        pane = owner->scrollPane();
        pane->setContentSize({100, 400});
    }
    std::shared_ptr<uikit::UiComponent> owner;
    uikit::UiScrollPane* pane = nullptr;
};

TEST_F(UiScrollPaneTest, PositionsClampToTheContent) {
    pane->setPos({50, 500});
    EXPECT_EQ(pane->pos(), glm::vec2(0, 300)); // no horizontal scrolling, at most 400 - 100
    pane->setPosY(-20);
    EXPECT_EQ(pane->posY(), 0.0f);
    pane->setPosY(250);
    pane->setContentSize({100, 200}); // the content shrinks: the position follows
    EXPECT_EQ(pane->posY(), 100.0f);
}

TEST_F(UiScrollPaneTest, TheContentIsTheChildrenWhenNotSet) {
    auto fresh = std::make_shared<uikit::UiComponent>();
    fresh->setSize(100, 100);
    fresh->setOverflow(uikit::UiOverflow::Scroll, uikit::UiScrollDirection::Both);
    auto child = std::make_shared<uikit::UiComponent>();
    child->setPosition(50, 20);
    child->setSize(200, 300);
    fresh->addChild(child);
    EXPECT_EQ(fresh->scrollPane()->contentSize(), glm::vec2(250, 320));
    EXPECT_EQ(fresh->scrollPane()->maxPos(), glm::vec2(150, 220));
}

TEST_F(UiScrollPaneTest, AnimatedScrollsNotifyOnTheWayAndAtTheEnd) {
    int scrolls = 0, ends = 0;
    pane->onScroll([&] { ++scrolls; });
    pane->onScrollEnd([&] { ++ends; });
    pane->setPosY(200, true);
    EXPECT_EQ(pane->posY(), 0.0f);
    uiFrames(10);
    EXPECT_GT(pane->posY(), 0.0f);
    EXPECT_LT(pane->posY(), 200.0f);
    uiFrames(20);
    EXPECT_EQ(pane->posY(), 200.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(scrolls, 10);
    pane->setPosY(0, true);
    uiFrames(5);
    owner->dispose(); // ends the animation with its owner: no end notice
    uiFrames(30);
    EXPECT_EQ(ends, 1);
}

TEST_F(UiScrollPaneTest, OnlyMovesAlongTheDirectionStartDrags) {
    EXPECT_FALSE(pane->wantsDrag({0, 5}));
    EXPECT_TRUE(pane->wantsDrag({0, -20}));
    EXPECT_FALSE(pane->wantsDrag({40, 0}));
    pane->setContentSize({100, 50}); // nothing to scroll
    EXPECT_FALSE(pane->wantsDrag({0, -40}));
}

} // namespace
