// Singleton<T>: one instance made on first use, also when the first uses race; Dispose and the
// reset between tests make the next use build a new one.
#include "game/sdk/extend/Singleton.h"

#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Qs::Extend {
namespace {

std::atomic<int> constructed{0};
std::atomic<int> initialised{0};

class Counted : public Singleton<Counted> {
    friend class Qs::Extend::SingletonCreator;
    Counted() {
        ++constructed;
        // Widen the window in which a second thread could also see no instance.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

public:
    void OnSingletonInit() override {
        ++initialised;
        initOrder = constructed.load();
    }
    int initOrder = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::StaticState::resetAll();
        constructed = 0;
        initialised = 0;
    }
    void TearDown() override { engine::StaticState::resetAll(); }
};

TEST_F(SingletonTest, InstanceIsMadeOnceAndInitialisedOnce) {
    Counted& first = Counted::Instance();
    Counted& again = Counted::Instance();
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(first.initOrder, 1) << "OnSingletonInit runs after the constructor";
}

TEST_F(SingletonTest, RacingFirstUsesMakeOneInstance) {
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Counted::Instance(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(initialised, 1);
    for (Counted* p : seen)
        EXPECT_EQ(p, seen[0]);
}

TEST_F(SingletonTest, DisposeAndTheResetForgetTheInstance) {
    Counted::Instance().Dispose();
    (void)Counted::Instance();
    EXPECT_EQ(constructed, 2);
    EXPECT_EQ(initialised, 2);
    engine::StaticState::resetAll();
    (void)Counted::Instance();
    EXPECT_EQ(constructed, 3);
}

} // namespace
} // namespace Qs::Extend
