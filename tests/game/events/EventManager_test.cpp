// EventManager: subscription order and identity, snapshot dispatch, errors from listeners,
// removal of entries and of everything.
#include "game/events/EventManager.h"

#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Writes "<name>" (or "<name>:<int payload>") into a shared call log.
class Recorder {
public:
    // The log is held by reference, so it must outlive the recorder; the name is the recorder's
    // own copy.
    Recorder(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}

    // The pointer form of any_cast gives null instead of throwing when the payload is empty or not
    // an int. A dispatch with 7 therefore logs "A:7", and one without a payload logs plain "A".
    void onEvent(const std::any& data) {
        if (const int* value = std::any_cast<int>(&data)) {
            calls_.push_back(name_ + ":" + std::to_string(*value));
        } else {
            calls_.push_back(name_);
        }
    }
    void onOther() { calls_.push_back(name_ + ".other"); }

    // Builds a new listener on each call. Two results for the same recorder still count as one
    // listener, because target and method make the identity, so tests can subscribe with one and
    // remove with another.
    [[nodiscard]] EventListener listener() { return EventListener::Of<&Recorder::onEvent>(this); }

private:
    std::string name_;
    std::vector<std::string>& calls_;
};

class EventManagerTest : public ::testing::Test {
protected:
    // The manager is a singleton that outlives each test, so subscriptions would otherwise carry
    // over and alter the next test's counts.
    void SetUp() override { engine::StaticState::resetAll(); }
    // Recorders are fixture members and are destroyed after TearDown. Resetting here drops the
    // listeners that point at them while they still exist.
    void TearDown() override { engine::StaticState::resetAll(); }

    EventManager& bus() { return EventManager::GetInstance(); }
    // Gives the event names in entry order, so tests can check both which entries exist and how
    // they are arranged.
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const EventArg& arg : EventManager::GetInstance().CallbackList())
            out.push_back(arg.ArgName);
        return out;
    }

    // Must stay declared before the recorders: members are initialised in declaration order, and
    // each recorder binds a reference to this vector.
    std::vector<std::string> calls;
    Recorder a{"A", calls}, b{"B", calls}, c{"C", calls};
};

using Calls = std::vector<std::string>;

TEST_F(EventManagerTest, DispatchCallsListenersInSubscriptionOrderWithTheSender) {
    bus().AddEventListener("GUIDE_SHOW", a.listener());
    bus().AddEventListener("GUIDE_SHOW", b.listener());
    // The int reaches each listener wrapped in std::any, which is why both log entries carry ":7".
    bus().DispatchEvent("GUIDE_SHOW", 7);
    EXPECT_EQ(calls, (Calls{"A:7", "B:7"}));
}

TEST_F(EventManagerTest, TheSameListenerTwiceIsCalledOnce) {
    bus().AddEventListener("E", a.listener());
    // The duplicate is dropped in the stored list and not just skipped while dispatching, so the
    // checks below look at the entry itself as well as at the log.
    bus().AddEventListener("E", a.listener());
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"A"}));
    ASSERT_EQ(bus().CallbackList().size(), 1u);
    EXPECT_EQ(bus().CallbackList()[0].CallBack.size(), 1u);
}

TEST_F(EventManagerTest, ResubscribingMovesAListenerToTheEnd) {
    for (Recorder* r : {&a, &b, &c})
        bus().AddEventListener("E", r->listener());
    // Subscribing again takes the earlier occurrence out and appends the listener: A, B, C becomes
    // B, C, A.
    bus().AddEventListener("E", a.listener());
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"B", "C", "A"}));
}

TEST_F(EventManagerTest, ListenerIdentityIsTargetAndMethod) {
    // Its output cannot be told from that of a, so two "A" entries in the log mean that both
    // objects were called.
    Recorder twin{"A", calls}; // same name, other object
    bus().AddEventListener("E", a.listener());
    bus().AddEventListener("E", twin.listener());
    // Same target as the first listener but another method, so it is a third listener. onOther
    // takes no payload, which Of accepts as well.
    bus().AddEventListener("E", EventListener::Of<&Recorder::onOther>(&a));
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"A", "A", "A.other"}));

    // Another listener object for the same method of the same object removes it.
    bus().RemoveEventListener("E", EventListener::Of<&Recorder::onEvent>(&a));
    calls.clear();
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"A", "A.other"}));
}

TEST_F(EventManagerTest, BoundCallablesAreIdentifiedByOwnerAndName) {
    int owner = 0, otherOwner = 0;
    bus().AddEventListener(
        "E", EventListener::Bind(&owner, "tip", [&](const std::any&) { calls.push_back("1"); }));
    // Same owner and name: the same listener, whatever the callable.
    bus().AddEventListener(
        "E", EventListener::Bind(&owner, "tip", [&](const std::any&) { calls.push_back("2"); }));
    bus().AddEventListener(
        "E", EventListener::Bind(&owner, "hint", [&](const std::any&) { calls.push_back("3"); }));
    bus().AddEventListener(
        "E", EventListener::Bind(&otherOwner, "tip", [&](const std::any&) { calls.push_back("4"); }));
    bus().DispatchEvent("E");
    // The first registration was replaced by the second and moved to the end.
    EXPECT_EQ(calls, (Calls{"2", "3", "4"}));

    // Removal compares owner and name and not the callable, so a null callable is enough to
    // describe the listener to remove.
    bus().RemoveEventListener("E", EventListener::Bind(&owner, "tip", nullptr));
    calls.clear();
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"3", "4"}));
}

// A free function has no object to carry a log, so its calls are counted at namespace scope.
int freeCalls = 0;
void onFree() {
    ++freeCalls;
}

TEST_F(EventManagerTest, FreeFunctionsAreListenersToo) {
    // The counter is not part of the state the fixture resets, so it is cleared here; otherwise
    // repeating the test in one process would start from the old count.
    freeCalls = 0;
    // No target is passed: the function given as template argument is the whole identity, so the
    // second subscription below is a duplicate.
    bus().AddEventListener("E", EventListener::Of<&onFree>());
    bus().AddEventListener("E", EventListener::Of<&onFree>());
    bus().DispatchEvent("E");
    EXPECT_EQ(freeCalls, 1);
    bus().RemoveEventListener("E", EventListener::Of<&onFree>());
    // The function was the last listener under "E", so the entry goes with it.
    EXPECT_TRUE(bus().CallbackList().empty());
}

// Comes first among the bases of Both and has data of its own, which puts the Right part at a
// different address from the Both object in the usual object layouts.
struct Left {
    virtual ~Left() = default;
    int left = 0;
};
// The virtual destructor makes the type polymorphic, so the address of the complete object can be
// recovered from a pointer to this base.
struct Right {
    virtual ~Right() = default;
    void onEvent() { ++count; }
    int count = 0;
};
struct Both : Left, Right {};

TEST_F(EventManagerTest, APolymorphicTargetIsTheSameObjectThroughAnyBase) {
    Both both;
    Right* asRight = &both;
    // This target is given as a Both pointer and the next one as a Right pointer. Their raw
    // addresses may differ, yet they must count as one target, or count would end at 2.
    bus().AddEventListener("E", EventListener::Of<&Right::onEvent>(&both));
    bus().AddEventListener("E", EventListener::Of<&Right::onEvent>(asRight));
    bus().DispatchEvent("E");
    EXPECT_EQ(both.count, 1);
}

TEST_F(EventManagerTest, NamesAreExactAndCaseSensitive) {
    bus().AddEventListener("CHAPTER_LOADED", a.listener());
    // Three near misses: other case, a trailing space, and a mere prefix of the subscribed name.
    bus().DispatchEvent("chapter_loaded");
    bus().DispatchEvent("CHAPTER_LOADED ");
    bus().DispatchEvent("CHAPTER");
    EXPECT_TRUE(calls.empty());
    bus().DispatchEvent("CHAPTER_LOADED");
    EXPECT_EQ(calls, (Calls{"A"}));
}

TEST_F(EventManagerTest, EntriesComeAndGoWithTheirListeners) {
    bus().DispatchEvent("NOBODY");
    EXPECT_TRUE(bus().CallbackList().empty()) << "dispatching makes no entry";

    bus().AddEventListener("SECOND", a.listener());
    bus().AddEventListener("FIRST", b.listener());
    // "SECOND" already has an entry, so B joins it and the entry keeps its place before "FIRST".
    bus().AddEventListener("SECOND", b.listener());
    EXPECT_EQ(names(), (Calls{"SECOND", "FIRST"}));

    bus().RemoveEventListener("SECOND", c.listener()); // not subscribed: nothing changes
    bus().RemoveEventListener("NOBODY", a.listener());
    EXPECT_EQ(names(), (Calls{"SECOND", "FIRST"}));
    EXPECT_EQ(bus().CallbackList()[0].CallBack.size(), 2u);

    // B is still subscribed, so the entry stays; the next removal empties it and the entry
    // disappears.
    bus().RemoveEventListener("SECOND", a.listener());
    EXPECT_EQ(names(), (Calls{"SECOND", "FIRST"}));
    bus().RemoveEventListener("SECOND", b.listener());
    EXPECT_EQ(names(), (Calls{"FIRST"}));

    bus().DispatchEvent("SECOND");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, AListenerThatUnsubscribesItselfIsCalledOnceInThatDispatch) {
    int selfCalls = 0;
    int owner = 0;
    EventListener self = EventListener::Bind(&owner, "self", [&](const std::any&) {
        ++selfCalls;
        // Runs while "E" is being dispatched. The dispatch walks a snapshot, so shortening the
        // stored list neither skips B nor destroys the callable that is running.
        bus().RemoveEventListener("E", EventListener::Bind(&owner, "self", nullptr));
    });
    bus().AddEventListener("E", self);
    bus().AddEventListener("E", b.listener());
    bus().DispatchEvent("E");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(calls, (Calls{"B"})) << "the listeners after it still run";
    // The second dispatch takes a new snapshot without the removed listener, so just B is added to
    // the log.
    bus().DispatchEvent("E");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(calls, (Calls{"B", "B"}));
}

TEST_F(EventManagerTest, ChangesDuringADispatchTakeEffectFromTheNext) {
    int owner = 0;
    // The first listener removes B (not reached yet) and adds C.
    bus().AddEventListener("E", EventListener::Bind(&owner, "editor", [&](const std::any&) {
                               calls.push_back("editor");
                               // B is already in the running snapshot and is still called this
                               // time. C, added next, is not in it and has to wait for the second
                               // dispatch.
                               bus().RemoveEventListener("E", b.listener());
                               bus().AddEventListener("E", c.listener());
                           }));
    bus().AddEventListener("E", b.listener());
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"editor", "B"}));
    calls.clear();
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"editor", "C"}));
}

TEST_F(EventManagerTest, AListenerMayChangeOtherNamesDuringADispatch) {
    int owner = 0;
    bus().AddEventListener("E", EventListener::Bind(&owner, "grow", [&](const std::any&) {
                               // Enough new names to move the entries in memory while "E" is being
                               // dispatched.
                               for (int i = 0; i < 64; ++i)
                                   bus().AddEventListener("N" + std::to_string(i), a.listener());
                           }));
    bus().AddEventListener("E", b.listener());
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"B"}));
    // The 64 new names plus "E". Recorder a is subscribed under the new names but none of them is
    // dispatched, so the log holds B alone.
    EXPECT_EQ(bus().CallbackList().size(), 65u);
}

TEST_F(EventManagerTest, AnErrorEndsTheDispatchAndReachesTheSender) {
    int owner = 0;
    bus().AddEventListener("E", a.listener());
    bus().AddEventListener("E", EventListener::Bind(&owner, "thrower", [](const std::any&) {
                               throw std::runtime_error("boom");
                           }));
    bus().AddEventListener("E", b.listener());
    // The exception passes through DispatchEvent to its caller. A ran before the throw; B comes
    // after it in the order and is not reached.
    EXPECT_THROW(bus().DispatchEvent("E"), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"A"}));
    // The bus is unchanged by the error.
    ASSERT_EQ(bus().CallbackList().size(), 1u);
    // The thrower is not unsubscribed for failing: all three listeners stay, so a later dispatch
    // would throw again.
    EXPECT_EQ(bus().CallbackList()[0].CallBack.size(), 3u);
}

TEST_F(EventManagerTest, RemoveAllEventLeavesNothing) {
    bus().AddEventListener("E", a.listener());
    bus().AddEventListener("F", b.listener());
    bus().AddEventListener("F", c.listener());
    bus().RemoveAllEvent();
    EXPECT_TRUE(bus().CallbackList().empty());
    bus().DispatchEvent("E");
    // Both names are dispatched, since "F" had two listeners and clearing must take them all.
    bus().DispatchEvent("F");
    EXPECT_TRUE(calls.empty());
    // The bus still works afterwards.
    bus().AddEventListener("E", a.listener());
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"A"}));
}

TEST_F(EventManagerTest, RemoveAllEventDuringADispatchFinishesTheSnapshot) {
    int owner = 0;
    // Empties the list from inside the first listener. B is still called from the snapshot, and
    // afterwards no entry is left.
    bus().AddEventListener(
        "E", EventListener::Bind(&owner, "clear", [&](const std::any&) { bus().RemoveAllEvent(); }));
    bus().AddEventListener("E", b.listener());
    bus().DispatchEvent("E");
    EXPECT_EQ(calls, (Calls{"B"}));
    EXPECT_TRUE(bus().CallbackList().empty());
}

TEST_F(EventManagerTest, TheResetBetweenTestsDropsEverySubscription) {
    bus().AddEventListener("E", a.listener());
    // Checks what the fixture depends on: the reset reaches the manager's subscriptions. Without
    // that, the results of these tests would depend on the order they run in.
    engine::StaticState::resetAll();
    EXPECT_TRUE(EventManager::GetInstance().CallbackList().empty());
}

} // namespace
} // namespace Tankorb
