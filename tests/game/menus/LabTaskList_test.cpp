// The lab task list: the rows and their order (rewards waiting, then counting, then rewarded,
// each by progress), the progress texts, what a row shows in each state, the free-bottle video
// (its text, when it is offered, what a watched video pays and sends) and the tutorial's area.
#include "game/cash/PlayerCashPoint.h"
#include "game/menus/LabTaskList.h"

#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/menus/LabTaskAwardInfo.h"
#include "game/player/PlayerFreeEnergyBottle.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "game/ui/BaseSprite.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"
#include "uikit/UiPackage.h"
#include "uikit/UiProgressBar.h"
#include "uikit/UiRoot.h"
#include "uikit/UiScrollPane.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// The tests work on the task book of the robot lab and record the rewards announced by event.
// Amounts a test needs are set in the book before build(), as the rows are filled from it;
// BuildInfos needs no screen at all.
class LabTaskListTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        // doing() returns the book of the lab being worked on, so a lab has to be chosen first.
        PlayerLab::inst().SetDoingId(PlayerLab::ID_ROBOT); // a fresh book
        book = PlayerLabTask::doing();
        ASSERT_NE(book, nullptr);
        EventManager::GetInstance().AddEventListener(
            GameEvents::LAB_TASK_GET_AWARD, EventListener::Bind(this, "awards", [this](const std::any& data) {
                const auto* info = std::any_cast<LabTaskAwardInfo>(&data);
                // A failed ASSERT leaves only this lambda, not the test; it still keeps the null
                // pointer from being read below.
                ASSERT_NE(info, nullptr) << "the event carries a LabTaskAwardInfo";
                awards.push_back(*info);
            }));
    }
    void TearDown() override {
        if (list)
            list->Dispose();
        list.reset();
        RewardUiFixture::TearDown();
    }
    // The task screen's list on a built "LabTaskUI_task" in the layer "Sprite".
    LabTaskList& build() {
        sprite = std::make_unique<BaseSprite>();
        sprite->createUIAsync("Tankorb", "LabTaskUI_task", BaseSprite::Callback{}, false, "Sprite", false);
        // The list works on the component that sprite built, so sprite is kept as a member beside
        // it.
        list = std::make_unique<LabTaskList>(sprite->mainView);
        play(0.1f);
        return *list;
    }
    // Sets the amount to a share of the task's target, cut down to a whole number: half of 25 is
    // stored as 12. The tests therefore expect amount / 2 in integers and not exactly 0.5.
    void reach(std::string_view key, double share) {
        const DOLabTask* task = DataConfig::GetTask(key);
        ASSERT_NE(task, nullptr) << key;
        book->SetAmount(key, static_cast<uint64_t>(double(task->amount) * share));
    }
    // Rows are children of the list in the order of infos, so an object found for an index may
    // show another task once the rows are sorted again.
    [[nodiscard]] uikit::UiObject* row(int index) const { return list->list->getChildAt(size_t(index)); }
    // Neither the cast nor the controller is checked for null here, so item must be a component
    // that has this controller.
    [[nodiscard]] static int page(uikit::UiObject* item, const char* controller) {
        return item->as<uikit::UiComponent>()->getController(controller)->selectedIndex();
    }

    PlayerLabTask* book = nullptr;
    std::unique_ptr<BaseSprite> sprite;
    std::unique_ptr<LabTaskList> list;
    std::vector<LabTaskAwardInfo> awards;
};

TEST_F(LabTaskListTest, EveryKeyHasARowInTheOrderOfDoneCountingRewardedEachByProgress) {
    const std::vector<std::string_view> keys(PlayerLabTask::keys.begin(), PlayerLabTask::keys.end());
    for (std::string_view key : keys)
        book->SetAmount(key, uint64_t(0)); // the state-following tasks too: all counting from 0
    reach(PlayerLabTask::BOMB_TNT, 1.0);   // done
    reach(PlayerLabTask::SIGN_IN, 1.0);    // done, then rewarded
    PlayerLab::inst().set_energyBottles(0);
    // Full progress does not keep it on top: a rewarded task goes below the counting ones.
    PlayerLabTask::GetAward(PlayerLabTask::SIGN_IN);
    reach(PlayerLabTask::WOOD, 0.5);        // counting, half way
    reach(PlayerLabTask::BREAK_GLASS, 0.9); // counting, nearly there
    // Reached last but expected first, since done rows tie at full progress and the order of the
    // keys decides, not the order in which they were finished.
    reach(PlayerLabTask::CHALLENGE, 1.0);   // done

    const std::vector<LabTaskList::TaskInfo> rows = LabTaskList::BuildInfos();
    ASSERT_EQ(rows.size(), keys.size());
    std::vector<std::string> order;
    for (const auto& r : rows)
        order.push_back(r.task->key);
    // Done rows keep the key order (equal progress), counting ones go by progress.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"finishChallenge", "bombTNT", "breakGlass", "shootWood"}));
    EXPECT_EQ(order.back(), "finishSignIn");
    for (size_t i = 1; i < rows.size(); ++i) {
        // States are turned into ranks, 0 for done, 1 for counting and 2 for rewarded, so the
        // check does not depend on the values of the enum.
        const int before = int(rows[i - 1].state == PlayerLabTask::State::DONE    ? 0
                               : rows[i - 1].state == PlayerLabTask::State::DOING ? 1
                                                                                  : 2);
        const int now = int(rows[i].state == PlayerLabTask::State::DONE    ? 0
                            : rows[i].state == PlayerLabTask::State::DOING ? 1
                                                                           : 2);
        // Ranks may not fall from one row to the next, and within a rank the progress may not
        // rise: glass near 0.9 before wood near 0.5 holds, as both have rank 1.
        EXPECT_LE(before, now) << i;
        if (before == now)
            EXPECT_GE(rows[i - 1].progress, rows[i].progress) << i;
    }
    const DOLabTask* wood = DataConfig::GetTask(PlayerLabTask::WOOD);
    // Row 3 follows two done rows and the glass one. The integer half repeats the rounding in
    // reach(), so a target of 25 would give 12 / 25 = 0.48.
    EXPECT_DOUBLE_EQ(rows[3].progress, double(wood->amount / 2) / double(wood->amount));
    EXPECT_EQ(rows[3].amount, wood->amount / 2);
}

struct LabTaskListProgressCase {
    uint64_t amount, target;
    const char* text;
};

class LabTaskListProgressTest : public testing::TestWithParam<LabTaskListProgressCase> {};

// The target picks the form for both numbers: 1500 of 100001 becomes 1.5k/100k although 1500 is
// small, while 99999 of 100000 stays in plain digits, as the limit itself still counts as plain.
TEST_P(LabTaskListProgressTest, PlainDigitsUpToOneHundredThousandTheShortFormAbove) {
    EXPECT_EQ(LabTaskList::ProgressText(GetParam().amount, GetParam().target), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Targets, LabTaskListProgressTest,
                         testing::Values(LabTaskListProgressCase{3, 10, "3/10"},
                                         LabTaskListProgressCase{0, 1, "0/1"},
                                         LabTaskListProgressCase{99999, 100000, "99999/100000"},
                                         LabTaskListProgressCase{1500, 100001, "1.5k/100k"},
                                         LabTaskListProgressCase{250000, 2000000, "250k/2m"}));

TEST_F(LabTaskListTest, ARowShowsTheTaskItsRewardAndItsStateAndTheCashPointsStayOff) {
    reach(PlayerLabTask::BREAK_GLASS, 0.5);
    reach(PlayerLabTask::BOMB_TNT, 1.0);
    build();
    ASSERT_EQ(list->list->numItems(), int(PlayerLabTask::keys.size()));
    // Row 0: done (bombs); the glass row, half way, leads the counting ones.
    const DOLabTask* bomb = DataConfig::GetTask(PlayerLabTask::BOMB_TNT);
    uikit::UiObject* done = row(0);
    EXPECT_EQ(BaseComponent::GetChild(done, "desc")->text(), bomb->name());
    EXPECT_EQ(BaseComponent::GetChild(done, "award")->text(), "x" + std::to_string(bomb->award));
    EXPECT_EQ(page(done, "state"), LabTaskList::ROW_DONE);
    EXPECT_TRUE(BaseComponent::GetChild(done, "btnGetAward")->shown());
    EXPECT_FALSE(BaseComponent::GetChild(done, "prog")->shown());
    EXPECT_EQ(page(done, "cashpoint"), 0);
    EXPECT_FALSE(BaseComponent::GetChild(done, "awardCashPoint")->shown());

    const DOLabTask* glass = DataConfig::GetTask(PlayerLabTask::BREAK_GLASS);
    uikit::UiObject* counting = nullptr;
    // Searched by text, not by index: the other tasks are not set to 0 in this test, so the row's
    // place is not taken for granted.
    for (int i = 0; i < list->list->numItems(); ++i)
        if (BaseComponent::GetChild(row(i), "desc")->text() == glass->name())
            counting = row(i);
    ASSERT_NE(counting, nullptr);
    EXPECT_EQ(page(counting, "state"), LabTaskList::ROW_DOING);
    auto* bar = BaseComponent::GetChild(counting, "prog")->as<uikit::UiProgressBar>();
    ASSERT_NE(bar, nullptr);
    // The bar has its own scale: with a max of 100 and a target of 25, an amount of 12 gives 48.
    EXPECT_FLOAT_EQ(bar->value(), bar->max() * float(glass->amount / 2) / float(glass->amount));
    EXPECT_EQ(BaseComponent::GetChild(counting, "progName")->text(),
              std::to_string(glass->amount / 2) + "/" + std::to_string(glass->amount));
    EXPECT_FALSE(BaseComponent::GetChild(counting, "btnGetAward")->shown());
    EXPECT_EQ(BaseComponent::GetChild(counting, "awardCashPoint")->text(),
              "x" + LargeNum::ToShortString(uint64_t(glass->cash_point)));
}

TEST_F(LabTaskListTest, WithTheCashLayerOnTheRowsOfTasksWithCashPointsShowThem) {
    // The home edition's tables (the overseas edition loads them without cash points).
    GameCtrl::isOverSeaVersion = false;
    DataConfig::Reset();
    // LoadConfigs gives back an error on failure, so a false result means the tables are there.
    ASSERT_FALSE(DataConfig::LoadConfigs());
    PlayerCashPoint::isEnabled = true;
    build();
    int withPoints = 0;
    for (int i = 0; i < list->list->numItems(); ++i) {
        uikit::UiObject* item = row(i);
        const std::string& desc = BaseComponent::GetChild(item, "desc")->text();
        // The row shows only text, so the task is found back from it: by its description, or by
        // its name where the description is empty.
        const DOLabTask* task = nullptr;
        for (const std::string_view key : PlayerLabTask::keys)
            if (const DOLabTask* t = DataConfig::GetTask(key);
                t && (t->desc().empty() ? t->name() : t->desc()) == desc)
                task = t;
        ASSERT_NE(task, nullptr) << desc;
        const bool shows = task->cash_point > 0;
        withPoints += shows ? 1 : 0;
        EXPECT_EQ(page(item, "cashpoint"), shows ? 1 : 0) << desc;
        EXPECT_EQ(BaseComponent::GetChild(item, "awardCashPoint")->shown(), shows) << desc;
    }
    // Without this the loop would also pass on a table with no cash points, with every row
    // expected to hide them.
    EXPECT_GT(withPoints, 0) << "the table pays cash points for some tasks";
}

TEST_F(LabTaskListTest, ClaimingSendsTheRewardsPictureAndKeyThenTheRowIsRewarded) {
    reach(PlayerLabTask::BOMB_TNT, 1.0);
    build();
    uikit::UiObject* done = row(0);
    // The task screen takes the reward when it hears the event; here the list stands alone.
    EventManager::GetInstance().AddEventListener(
        GameEvents::LAB_TASK_GET_AWARD, EventListener::Bind(this, "take", [](const std::any& data) {
            // This runs beside the fixture's listener on the same event: that one records the
            // reward, this one takes it and so moves the task to rewarded.
            PlayerLabTask::GetAward(std::any_cast<LabTaskAwardInfo>(data).key);
        }));
    tapOn(*BaseComponent::GetChild(done, "btnGetAward"));
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0].key, "bombTNT");
    EXPECT_EQ(awards[0].bottle, BaseComponent::GetChild(done, "award/icon"));
    // Taking the reward sorts the rows anew, and the only rewarded task moves from the top to the
    // bottom, so its state is read from the last row rather than from done.
    EXPECT_EQ(list->infos.back().task->key, "bombTNT");
    EXPECT_EQ(page(row(list->list->numItems() - 1), "state"), LabTaskList::ROW_GOT_AWARD);
    EXPECT_TRUE(BaseComponent::GetChild(row(list->list->numItems() - 1), "got")->shown());
}

TEST_F(LabTaskListTest, PlayerInfoUpdatesRefreshTheRowsShown) {
    build();
    uikit::UiObject* first = row(0);
    // A marker the list would not write itself: no data changes, so only a refill caused by the
    // event can replace it.
    BaseComponent::GetChild(first, "desc")->setText("stale");
    EventManager::GetInstance().DispatchEvent(GameEvents::PLAYER_INFO_UPDATED);
    EXPECT_NE(BaseComponent::GetChild(first, "desc")->text(), "stale");
}

TEST_F(LabTaskListTest, TheFreeBottleVideoIsOfferedWhileBottlesAreLeftAndPaysTwo) {
    useLanguage("en");
    build(); // ads are off: the video counts as ready and watched
    ASSERT_NE(list->ad, nullptr);
    EXPECT_TRUE(list->btnPlay->visible());
    EXPECT_EQ(list->freeTimeLeft->text(), "Free today: 3/3");
    EXPECT_EQ(list->btnPlay->text(), "x2");
    // A known start for the sums below: 5, then 7 after one video and 11 after three, at two
    // bottles each.
    PlayerLab::inst().set_energyBottles(5);
    tapOn(*list->btnPlay);
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 5 + PlayerFreeEnergyBottle::NUM_EACH_TIME);
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0].key, "") << "the flight only";
    EXPECT_EQ(awards[0].bottle, BaseComponent::GetChild(list->btnPlay, "title/icon"));
    EXPECT_TRUE(list->btnPlay->visible()) << "a video is still ready";
    EXPECT_EQ(list->freeTimeLeft->text(), "Free today: 2/3");

    // Uses up the two videos left of three. The ads still count as ready afterwards, so the button
    // can only go because of the daily limit.
    for (int i = 0; i < 2; ++i) {
        list->btnPlay->performClick();
        play(0.1f);
    }
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 5 + 3 * PlayerFreeEnergyBottle::NUM_EACH_TIME);
    EXPECT_FALSE(list->btnPlay->visible()) << "none left today";
    EXPECT_EQ(list->freeTimeLeft->text(), "");
}

TEST_F(LabTaskListTest, DraggingScrollsTheRowsAndATapAfterADragClaimsNothing) {
    reach(PlayerLabTask::BOMB_TNT, 1.0);
    build();
    uikit::UiScrollPane* pane = list->list->scrollPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_GT(pane->maxPos().y, 0.0f) << "twenty rows do not fit";
    // A drag starting on the claim button of the first row moves the list, and claims nothing.
    uikit::UiObject* claim = BaseComponent::GetChild(row(0), "btnGetAward");
    // Both points are worked out before the press, because the button moves along with the rows.
    const glm::vec2 start = screenOf(*claim, claim->size() * 0.5f);
    const glm::vec2 up = screenOf(*claim, {claim->size().x * 0.5f, claim->size().y * 0.5f - 200.0f});
    root().pointerDown(start);
    for (int i = 1; i <= 10; ++i)
        root().pointerMove(start + (up - start) * (float(i) / 10.0f));
    root().pointerUp(up);
    EXPECT_GT(pane->posY(), 50.0f);
    // The press began on the claim button, so a release taken for a tap would have added an entry
    // here.
    EXPECT_TRUE(awards.empty());
    EXPECT_EQ(book->GetState(PlayerLabTask::BOMB_TNT), PlayerLabTask::State::DONE);
}

TEST_F(LabTaskListTest, TheGuideAreaIsTheFirstRowOnScreen) {
    build();
    const LabTaskList::Area area = list->getGuideArea();
    uikit::UiObject* first = row(0);
    EXPECT_EQ(area.position, first->localToGlobal({0.0f, 0.0f}));
    EXPECT_EQ(area.size, first->size());
    // Rules out that both sizes agree only by being empty.
    EXPECT_GT(area.size.x, 0.0f);
}

} // namespace
} // namespace Tankorb
