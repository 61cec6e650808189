// Event-bus subscriptions remembered by a UI object and removed together when it is disposed.
#include "game/ui/BaseVo.h"

#include "game/events/EventManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tankorb {
namespace {

class BaseVoTest : public testsupport::EngineFixture {};

// A BaseVo whose two handlers record what reached them.
class Listening : public BaseVo {
public:
    void onA(const std::any& sender) { heard.push_back("A:" + std::any_cast<std::string>(sender)); }
    void onB() { heard.push_back("B"); }
    std::vector<std::string> heard;
};

size_t busListeners(std::string_view name) {
    for (const EventArg& arg : EventManager::GetInstance().CallbackList())
        if (arg.ArgName == name)
            return arg.CallBack.size();
    return 0;
}

TEST_F(BaseVoTest, DisposedObjectSubscribedToTwoNamesHearsNeitherAgain) {
    Listening vo;
    vo.AddEventListener("EV_A", EventListener::Of<&Listening::onA>(&vo));
    vo.AddEventListener("EV_B", EventListener::Of<&Listening::onB>(&vo));
    vo.AddEventListener(
        "EV_B", EventListener::Bind(&vo, "second", [&vo](const std::any&) { vo.heard.push_back("B2"); }));
    vo.DispatchEvent("EV_A", std::string("x"));
    vo.DispatchEvent("EV_B");
    EXPECT_EQ(vo.heard, (std::vector<std::string>{"A:x", "B", "B2"}));
    ASSERT_EQ(vo.callbackList.size(), 2u);
    EXPECT_EQ(vo.callbackList[1].CallBack.size(), 2u);

    vo.Dispose();
    vo.heard.clear();
    EventManager::GetInstance().DispatchEvent("EV_A", std::string("y"));
    EventManager::GetInstance().DispatchEvent("EV_B");
    EXPECT_TRUE(vo.heard.empty());
    EXPECT_TRUE(vo.callbackList.empty());
    EXPECT_EQ(busListeners("EV_A"), 0u);
    EXPECT_EQ(busListeners("EV_B"), 0u);
}

TEST_F(BaseVoTest, DisposeLeavesOtherObjectsListenersOnTheBus) {
    Listening mine, other;
    mine.AddEventListener("EV_A", EventListener::Of<&Listening::onA>(&mine));
    other.AddEventListener("EV_A", EventListener::Of<&Listening::onA>(&other));
    mine.Dispose();
    EventManager::GetInstance().DispatchEvent("EV_A", std::string("z"));
    EXPECT_TRUE(mine.heard.empty());
    EXPECT_EQ(other.heard, (std::vector<std::string>{"A:z"}));
}

TEST_F(BaseVoTest, SubscribingTheSameListenerTwiceRecordsItOnce) {
    Listening vo;
    vo.AddEventListener("EV_B", EventListener::Of<&Listening::onB>(&vo));
    vo.AddEventListener("EV_B", EventListener::Of<&Listening::onB>(&vo));
    vo.DispatchEvent("EV_B");
    EXPECT_EQ(vo.heard.size(), 1u);
    ASSERT_EQ(vo.callbackList.size(), 1u);
    EXPECT_EQ(vo.callbackList[0].CallBack.size(), 1u);
    // One removal is enough: nothing of it is left, here or on the bus.
    vo.RemoveEventListener("EV_B", EventListener::Of<&Listening::onB>(&vo));
    EXPECT_TRUE(vo.callbackList.empty());
    EXPECT_EQ(busListeners("EV_B"), 0u);
}

TEST_F(BaseVoTest, RemovingDropsTheEntryWithItsLastListenerAndAnUnknownNameDoesNothing) {
    Listening vo;
    vo.AddEventListener("EV_A", EventListener::Of<&Listening::onA>(&vo));
    vo.AddEventListener("EV_A", EventListener::Bind(&vo, "x", [](const std::any&) {}));
    vo.RemoveEventListener("EV_A", EventListener::Of<&Listening::onA>(&vo));
    ASSERT_EQ(vo.callbackList.size(), 1u);
    vo.RemoveEventListener("EV_A", EventListener::Bind(&vo, "x", {}));
    EXPECT_TRUE(vo.callbackList.empty());

    // The same listener subscribed on the bus directly, not through this object: this object has
    // no entry for the name, so it must not take the subscription away.
    EventManager::GetInstance().AddEventListener("EV_B", EventListener::Of<&Listening::onB>(&vo));
    vo.RemoveEventListener("EV_B", EventListener::Of<&Listening::onB>(&vo));
    EXPECT_EQ(busListeners("EV_B"), 1u);
}

TEST_F(BaseVoTest, DestroyingAnUndisposedObjectUnsubscribesIt) {
    {
        Listening vo;
        vo.AddEventListener("EV_B", EventListener::Of<&Listening::onB>(&vo));
    }
    EXPECT_EQ(busListeners("EV_B"), 0u);
    EventManager::GetInstance().DispatchEvent("EV_B"); // would reach a dead object
}

} // namespace
} // namespace Tankorb
