// Groups: members hide with the group, fade with it and move with it; the group's box can be
// taken from its members; it draws nothing and takes no touches.
#include "support/UiFixture.h"

#include "uikit/UiGraph.h"
#include "uikit/UiGroup.h"

namespace {

class UiGroupTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        group = std::make_shared<uikit::UiGroup>();
        root().addChild(group);
        for (glm::vec2 p : {glm::vec2(10, 10), glm::vec2(100, 50)}) {
            auto g = std::make_shared<uikit::UiGraph>();
            uikit::UiShape s;
            g->setShape(s);
            g->setPosition(p);
            g->setSize(20, 20);
            root().addChild(g);
            g->setGroup(group);
            members.push_back(g);
        }
        outsider = std::make_shared<uikit::UiGraph>();
        root().addChild(outsider);
    }
    std::shared_ptr<uikit::UiGroup> group;
    std::vector<std::shared_ptr<uikit::UiGraph>> members;
    std::shared_ptr<uikit::UiGraph> outsider;
};

TEST_F(UiGroupTest, MembersAndBounds) {
    auto m = group->members();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], members[0].get());
    group->updateBounds();
    EXPECT_EQ(group->position(), glm::vec2(10, 10));
    EXPECT_EQ(group->size(), glm::vec2(110, 60));
    EXPECT_EQ(members[0]->position(), glm::vec2(10, 10)); // bounds do not move members
}

TEST_F(UiGroupTest, HidingFadingAndMovingReachTheMembers) {
    group->updateBounds();
    EXPECT_EQ(root().buildDrawList().size(), 2u);
    group->setVisible(false);
    EXPECT_TRUE(root().buildDrawList().empty());
    EXPECT_EQ(root().hitTest(screenOf(*members[0], {5, 5})), nullptr);
    group->setVisible(true);
    group->setAlpha(0.5f);
    ASSERT_EQ(root().buildDrawList().size(), 2u);
    EXPECT_EQ(root().drawList()[0].color.a, 0.5f);
    group->setPosition(20, 30);
    EXPECT_EQ(members[0]->position(), glm::vec2(20, 30));
    EXPECT_EQ(members[1]->position(), glm::vec2(110, 70));
    EXPECT_EQ(outsider->position(), glm::vec2(0, 0));
}

TEST_F(UiGroupTest, TheGroupItselfTakesNoTouches) {
    group->updateBounds();
    // Between the members, inside the group's box: nothing there.
    EXPECT_EQ(root().hitTest(root().uiToScreen({60, 60})), nullptr);
}

} // namespace
