// The sign-in window: the seven days (claimed ones, today's border, the rewards), the claim and
// the claim by video (the table's multiple), what a signed day and a missing record show and pay,
// the entrance of the days, the close button's delay, and the tutorial closing it.
#include "game/service/SignWin.h"

#include "game/battle_ui/CongratulationWin.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLabTask.h"
#include "game/player/PlayerSignIn.h"
#include "game/sdk/DesktopSdk.h"
#include "game/ui/BaseWindow.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace Tankorb {
namespace {

// Each test prepares the sign-in record and the clock, builds the window with open(), lets time
// pass with play(), then taps and reads the window's controllers, PlayerSignIn and the diamond
// balance. The windows that open meanwhile are seen through the WINDOW_OPENED event: the listener
// notes the type of each sender in opened, and congratulations() counts from that list.
class SignWinTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        BaseWindow::eventNameOnOpen = std::string(GameEvents::WINDOW_OPENED);
        EventManager::GetInstance().AddEventListener(GameEvents::WINDOW_OPENED, openedListener);
        // A balance of 100 is the baseline: a paying claim must end at 100 plus the reward, and
        // one that pays nothing must leave exactly "100".
        PlayerData::me().SetDiamond(100);
    }
    void TearDown() override {
        // The listener's lambda holds this, so it has to be gone before the fixture object is
        // destroyed.
        EventManager::GetInstance().RemoveEventListener(GameEvents::WINDOW_OPENED, openedListener);
        RewardUiFixture::TearDown();
    }
    // Signs on consecutive days under a fixed clock and steps 24 hours after each one, so the
    // clock ends on a day not yet signed. signDays(2) fills slots 0 and 1 and leaves slot 2 as
    // today's.
    void signDays(int days) {
        engine().clock().setFixed(*engine::Clock::parseLocal("2026-12-01 10:00:00"));
        for (int i = 0; i < days; ++i) {
            PlayerSignIn::inst().DoSignIn();
            engine().clock().setFixed(engine().clock().localNow() + std::chrono::hours(24));
        }
    }
    // The default 1.5 seconds outlasts both the days' entrance and the close button's delay; tests
    // of those pass a shorter time. The window may be disposed once it closes, so check
    // BaseWindow::IsAlive before reading the returned reference late in a test.
    SignWin& open(float seconds = 1.5f) {
        win = new SignWin();
        play(seconds);
        return *win;
    }
    [[nodiscard]] int ctrl(uikit::UiObject* o, const char* name) const {
        return o->as<uikit::UiComponent>()->getController(name)->selectedIndex();
    }
    // The list grows for the whole test, so a loop over several cases must clear opened before
    // each one.
    [[nodiscard]] int congratulations() const {
        return static_cast<int>(std::count(opened.begin(), opened.end(), &typeid(CongratulationWin)));
    }
    // Table days count from 1 while w.days counts from 0, so slot i pairs with rewardOfDay(i + 1).
    // The record is dereferenced unchecked and must exist.
    [[nodiscard]] static uint32_t rewardOfDay(int day) { return DataConfig::GetSignIn(day)->reward; }

    SignWin* win = nullptr;
    std::vector<const std::type_info*> opened;
    // Kept as a member so that SetUp and TearDown pass the same listener object.
    EventListener openedListener =
        EventListener::Bind(this, "SignWinTest.opened", [this](const std::any& sender) {
            // The pointer form of any_cast gives null instead of throwing when the event carries
            // something other than a BaseWindow*, and such an event is skipped.
            if (const auto* w = std::any_cast<BaseWindow*>(&sender))
                opened.push_back(&typeid(**w));
        });
};

TEST_F(SignWinTest, TheDaysShowWhatIsClaimedTodaysSlotAndTheirRewards) {
    signDays(2);
    SignWin& w = open();
    EXPECT_TRUE(SignWin::showed());
    EXPECT_EQ(w.reward, rewardOfDay(3));
    EXPECT_EQ(w.rewardBuyAd, rewardOfDay(3) * DataConfig::GetSignIn(3)->freeMultiple_video);
    // Fails as well when the table's multiple for day 3 is 1 or less, since the video would then
    // offer nothing extra.
    EXPECT_GT(w.rewardBuyAd, w.reward) << "the video pays the larger reward";
    EXPECT_EQ(w.btnGet->text(), "x" + std::to_string(rewardOfDay(3)));
    EXPECT_EQ(w.comp->getController("signedToday")->selectedIndex(), 0);
    ASSERT_EQ(w.days.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        uikit::UiObject* day = w.days[size_t(i)];
        ASSERT_NE(day, nullptr);
        auto* c = day->as<uikit::UiComponent>();
        EXPECT_EQ(ctrl(day, "day"), i);
        // With two days signed, slots 0 and 1 read 1 and the other five read 0.
        EXPECT_EQ(ctrl(day, "got"), i < 2 ? 1 : 0);
        EXPECT_EQ(c->getChild("border")->visible(), i == 2) << "today's slot";
        EXPECT_EQ(c->getChild("amount")->text(), "x" + std::to_string(rewardOfDay(i + 1)));
        EXPECT_EQ(c->getChild("title")->text(), "第" + std::to_string(i + 1) + "天");
        EXPECT_FLOAT_EQ(day->scaleX(), 1.0f) << "popped in";
    }
}

TEST_F(SignWinTest, TheDaysPopInOneAfterAnother) {
    // No time passes here, so the days are seen at their starting scale.
    SignWin& w = open(0.0f);
    for (uikit::UiObject* day : w.days)
        EXPECT_FLOAT_EQ(day->scaleX(), 0.0f);
    play(0.15f); // the first has started, the others wait
    EXPECT_GT(w.days[0]->scaleX(), 0.0f);
    EXPECT_FLOAT_EQ(w.days[3]->scaleX(), 0.0f);
    // Brings the total to 1.35 seconds, by which the seventh day must have finished too.
    play(1.2f);
    for (uikit::UiObject* day : w.days)
        EXPECT_FLOAT_EQ(day->scaleX(), 1.0f);
}

TEST_F(SignWinTest, TheCloseButtonComesAfterItsDelay) {
    SignWin& w = open(0.5f);
    uikit::UiObject* close = w.GetChild("btnClose");
    EXPECT_FALSE(close->visible());
    // 0.5 + 0.8 = 1.3 seconds in total, so the delay has to end between 0.5 and 1.3 seconds.
    play(0.8f);
    EXPECT_TRUE(close->visible());
    tapOn(*close);
    EXPECT_TRUE(w.isClosing);
    // Closing the window must not count as a claim.
    EXPECT_FALSE(PlayerSignIn::inst().signedToday());
}

TEST_F(SignWinTest, AClaimSignsInPaysCountsTheLabTaskAndCongratulates) {
    struct Case {
        const char* name;
        bool byVideo;
        bool watched;
    };
    // For the plain button the watched flag plays no part in the expectations; only the third case
    // expects no payment.
    for (const Case& c : {Case{"button", false, true}, Case{"video watched", true, true},
                          Case{"video not watched", true, false}}) {
        SCOPED_TRACE(c.name);
        GameCtrl::isAdEnabled = true;
        Qs::DesktopSdk::Config config;
        config.adsReadyAll = true;
        config.videoWatched = c.watched;
        // Shorter than the 0.5 seconds played after the tap, so the video has ended by the time
        // the results are checked.
        config.videoDelay = 0.2;
        Qs::DesktopSdk::Configure(config);
        // Undoes the sign-in of the previous case; without it the next window would find today
        // signed and offer a reward of 0.
        PlayerSignIn::inst().ResetForNewPlayer();
        PlayerData::me().SetDiamond(100);
        opened.clear();
        PlayerLabTask::Start(); // a lab being activated counts the sign-ins
        ASSERT_NE(PlayerLabTask::doing(), nullptr);
        SignWin& w = open();
        EXPECT_EQ(w.comp->getController("ad")->selectedIndex(), 1) << "a video is ready";
        // Read before the tap, because the window may already be disposed when the balance is
        // compared.
        const uint64_t paid = c.byVideo ? w.rewardBuyAd : w.reward;
        if (c.byVideo)
            tapOn(*w.GetChild("btnPlay"));
        else
            tapOn(*w.btnGet);
        play(0.5f);
        if (c.byVideo && !c.watched) {
            EXPECT_FALSE(PlayerSignIn::inst().signedToday());
            EXPECT_EQ(PlayerData::me().diamond.ToString(), "100");
            EXPECT_EQ(congratulations(), 0);
            EXPECT_EQ(PlayerLabTask::doing()->GetAmount("finishSignIn"), 0u);
        } else {
            EXPECT_TRUE(PlayerSignIn::inst().signedToday());
            EXPECT_EQ(PlayerSignIn::inst().signedDayCount(), 1);
            EXPECT_EQ(PlayerData::me().diamond.ToString(), std::to_string(100 + paid));
            EXPECT_EQ(PlayerLabTask::doing()->GetAmount("finishSignIn"), 1u);
            EXPECT_EQ(congratulations(), 1);
            // The order matters: IsAlive is asked first, so isClosing is read only from a window
            // that still exists.
            EXPECT_TRUE(!BaseWindow::IsAlive(&w) || w.isClosing);
        }
        // Clears the sign-in and congratulation windows away so that the next case taps on its own
        // window.
        BaseWindow::DisposeAll();
        play(0.1f);
    }
}

TEST_F(SignWinTest, ASignedDayOffersNoClaimAndPaysNothing) {
    // Signs without the window. This records the day but pays nothing, which is why the balance
    // below is still 100.
    PlayerSignIn::inst().DoSignIn();
    SignWin& w = open();
    EXPECT_EQ(w.reward, 0u);
    EXPECT_EQ(w.rewardBuyAd, 0u);
    EXPECT_EQ(w.comp->getController("signedToday")->selectedIndex(), 1);
    EXPECT_FALSE(w.btnGet->shown());
    EXPECT_EQ(w.comp->getController("ad")->selectedIndex(), 0);
    EXPECT_TRUE(w.days[0]->as<uikit::UiComponent>()->getChild("border")->visible()) << "the day signed today";
    // performClick calls the button directly, which a tap on the screen could not do while the
    // button is hidden.
    w.btnGet->performClick(); // even a tap that reaches it
    play(0.3f);
    EXPECT_EQ(congratulations(), 0);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), "100");
    EXPECT_EQ(PlayerSignIn::inst().signedDayCount(), 1);
    tapOn(*w.GetChild("btnOK"));
    EXPECT_TRUE(w.isClosing);
}

TEST_F(SignWinTest, TheEighthDayAfterAFullLadderStartsAgainAtDayOne) {
    // After seven sign-ins the clock stands on the eighth day and the ladder wraps: slot 0 is
    // today's again, and slot 6 no longer shows as claimed.
    signDays(7);
    SignWin& w = open();
    EXPECT_EQ(w.reward, rewardOfDay(1));
    EXPECT_EQ(ctrl(w.days[6], "got"), 0);
    EXPECT_TRUE(w.days[0]->as<uikit::UiComponent>()->getChild("border")->visible());
}

TEST_F(SignWinTest, ADayWithoutARecordShowsAndPaysNothing) {
    std::ifstream in(std::string(TANKORB_SOURCE_ASSETS) + "/tankorb/kwib.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json tables = nlohmann::json::parse(text.str());
    auto& signs = tables["signs"];
    // remove_if moves the kept records to the front and returns their new end; erase then cuts off
    // the rest.
    signs.erase(
        std::remove_if(signs.begin(), signs.end(), [](const nlohmann::json& r) { return r["day"] == 1; }),
        signs.end());
    DataConfig::Reset();
    // The load must return false with day 1 gone, yet the window still has to open on what was
    // loaded.
    ASSERT_FALSE(DataConfig::LoadConfigsFromText(tables.dump(), "kwib (no day 1)"));
    SignWin& w = open();
    EXPECT_EQ(w.reward, 0u);
    EXPECT_EQ(w.days[0]->as<uikit::UiComponent>()->getChild("amount")->text(), "x0");
    tapOn(*w.btnGet);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), "100");
    // The claim still signs the day although its reward is 0.
    EXPECT_TRUE(PlayerSignIn::inst().signedToday());
}

TEST_F(SignWinTest, ATutorialStepClosesIt) {
    SignWin& w = open();
    // GUIDE_SHOW is sent straight through the event manager, so no tutorial has to run.
    EventManager::GetInstance().DispatchEvent(GameEvents::GUIDE_SHOW, std::any(1));
    EXPECT_TRUE(w.isClosing);
}

} // namespace
} // namespace Tankorb
