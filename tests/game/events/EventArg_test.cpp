// EventArg: removing the last occurrence of a listener from one name's list.
#include "game/events/EventArg.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tankorb {
namespace {

TEST(EventArgTest, RemoveLastTakesTheLastOccurrenceOnly) {
    int a = 0, b = 0;
    std::vector<const char*> calls;
    // Same identity, different callables: which one is left tells which occurrence went.
    EventArg arg("E", EventListener::Bind(&a, "x", [&](const std::any&) { calls.push_back("first"); }));
    arg.Append(EventListener::Bind(&b, "x", [&](const std::any&) { calls.push_back("b"); }));
    arg.Append(EventListener::Bind(&a, "x", [&](const std::any&) { calls.push_back("last"); }));

    EXPECT_TRUE(arg.RemoveLast(EventListener::Bind(&a, "x", nullptr)));
    ASSERT_EQ(arg.CallBack.size(), 2u);
    for (const EventListener& l : arg.CallBack)
        l({});
    EXPECT_EQ(calls, (std::vector<const char*>{"first", "b"}));

    EXPECT_FALSE(arg.RemoveLast(EventListener::Bind(&b, "y", nullptr)));
    EXPECT_EQ(arg.CallBack.size(), 2u);
    EXPECT_EQ(arg.ArgName, "E");
}

} // namespace
} // namespace Tankorb
