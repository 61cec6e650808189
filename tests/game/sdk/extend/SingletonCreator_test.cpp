// SingletonCreator: only a non-public parameterless constructor makes a singleton; anything
// else is the error that names the class.
#include "game/sdk/extend/SingletonCreator.h"

#include <gtest/gtest.h>

#include <string>

namespace Qs::Extend {
namespace {

// The friend declaration lets SingletonCreator reach the private constructor; a class without it
// is refused, as NotAFriend shows.
class Hidden : public ISingleton {
    friend class Qs::Extend::SingletonCreator;
    Hidden() = default;

public:
    void OnSingletonInit() override { ++inits; }
    int inits = 0;
};

// Protected counts as non-public, just like private.
class Protected : public ISingleton {
    friend class Qs::Extend::SingletonCreator;

protected:
    Protected() = default;

public:
    void OnSingletonInit() override {}
};

// Refused although anyone could construct it: a public constructor would allow instances besides
// the single one.
class Public : public ISingleton {
public:
    Public() = default;
    void OnSingletonInit() override {}
};

// The creator is a friend here, so the required argument is the only reason for the refusal.
class WithArgument : public ISingleton {
    friend class Qs::Extend::SingletonCreator;
    explicit WithArgument(int) {}

public:
    void OnSingletonInit() override {}
};

// The constructor has the right form but is out of the creator's reach, which gives the same error
// as having none.
class NotAFriend : public ISingleton {
    NotAFriend() = default;

public:
    void OnSingletonInit() override {}
};

TEST(SingletonCreatorTest, NonPublicParameterlessConstructorsMakeAnInitialisedInstance) {
    std::unique_ptr<Hidden> hidden = SingletonCreator::CreateSingleton<Hidden>();
    ASSERT_NE(hidden, nullptr);
    // CreateSingleton calls OnSingletonInit itself, so its callers must not call it again.
    EXPECT_EQ(hidden->inits, 1);
    EXPECT_NE(SingletonCreator::CreateSingleton<Protected>(), nullptr);
}

// Turns the outcome into text, so that a missing exception shows up as "(no error)" in the failed
// comparison. Exceptions other than std::logic_error pass through and fail the test.
template <typename T>
std::string creationError() {
    try {
        (void)SingletonCreator::CreateSingleton<T>();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(SingletonCreatorTest, OtherConstructorsAreTheNamedError) {
    EXPECT_EQ(creationError<Public>(), "Non-Public Constructor() not found! in Public");
    EXPECT_EQ(creationError<WithArgument>(), "Non-Public Constructor() not found! in WithArgument");
    EXPECT_EQ(creationError<NotAFriend>(), "Non-Public Constructor() not found! in NotAFriend");
}

} // namespace
} // namespace Qs::Extend
