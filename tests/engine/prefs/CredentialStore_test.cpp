// The credential store: in memory only until it is connected (and where no Secret Service
// answers), against the desktop's Secret Service when the test runs inside the private D-Bus
// session with gnome-keyring that tests/integration/cash/secret-service-session.sh starts
// (TANKORB_SECRET_SERVICE_TEST=1); outside it those cases are skipped, and that script runs them.
#include "engine/prefs/CredentialStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using engine::CredentialStore;

// Sets or removes an environment variable for the test's length.
class CredentialStoreEnv {
public:
    // The old value is copied into a string because the pointer from getenv may not outlast the
    // setenv below. An empty old_ means the variable was not set, which differs from being set to
    // empty text, and the destructor then unsets it again. Only the pointer to the name is kept,
    // so the name must outlive the object.
    CredentialStoreEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~CredentialStoreEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly while the first guard should still
    // hold.
    CredentialStoreEnv(const CredentialStoreEnv&) = delete;
    CredentialStoreEnv& operator=(const CredentialStoreEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

bool credentialStoreInKeyringSession() {
    const char* flag = std::getenv("TANKORB_SECRET_SERVICE_TEST");
    return flag && std::string(flag) == "1";
}

// A profile no other test or run uses.
std::string credentialStoreProfile(const char* name) {
    // The name keeps the tests of one process apart and the process id keeps runs apart, so a
    // secret left by an aborted run is not found by a later one.
    return std::string("/tmp/tankorb-credential-test/") + name + "-" + std::to_string(::getpid());
}

TEST(CredentialStoreTest, WithoutASessionBusSecretsLiveForTheRunOnly) {
    CredentialStoreEnv noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    // D-Bus clients may fall back on a socket in the runtime folder when no address is set, so
    // both variables have to go. The guards are declared before the store, so they outlive it.
    CredentialStoreEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    CredentialStore store;
    const CredentialStore::OpenResult opened = store.openSecretService("tankorb-test", "p");
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.error.find("D-Bus"), std::string::npos) << opened.error;
    EXPECT_FALSE(store.isProtected());

    EXPECT_EQ(store.get("k"), "");
    // A failed open still leaves a usable store, and the return value tells the caller that the
    // secret will not outlast it.
    EXPECT_EQ(store.set("k", "token-1"), CredentialStore::Kept::RunOnly);
    EXPECT_EQ(store.get("k"), "token-1");
    EXPECT_EQ(store.set("k", "token-2"), CredentialStore::Kept::RunOnly);
    EXPECT_EQ(store.get("k"), "token-2");
    EXPECT_EQ(store.get("other"), "");

    // A new store (the next run) knows nothing of it.
    CredentialStore next;
    EXPECT_EQ(next.get("k"), "");

    struct Case {
        const char* name;
        std::function<void(CredentialStore&)> forget;
    };
    const Case cases[] = {
        {"remove", [](CredentialStore& s) { s.remove("k"); }},
        {"an empty value", [](CredentialStore& s) { (void)s.set("k", ""); }},
        {"close", [](CredentialStore& s) { s.close(); }},
    };
    // The value is set anew in each round, so each way of forgetting has something to forget.
    // Closing comes last, so no later round depends on a closed store.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)store.set("k", "token");
        c.forget(store);
        EXPECT_EQ(store.get("k"), "");
    }
}

TEST(CredentialStoreTest, UnnamedApplicationOrProfileIsRefused) {
    CredentialStore store;
    // One of the two names is empty in each pair, so each is checked by itself.
    for (auto [app, profile] : {std::pair{"", "p"}, std::pair{"a", ""}}) {
        const CredentialStore::OpenResult opened = store.openSecretService(app, profile);
        EXPECT_FALSE(opened.ok);
        EXPECT_FALSE(opened.error.empty());
        EXPECT_FALSE(store.isProtected());
    }
}

TEST(CredentialStoreTest, ABusWithoutASecretServiceLeavesTheStoreInMemory) {
    // A bus address nobody listens on: the service cannot be reached.
    CredentialStoreEnv deadBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tankorb-no-bus");
    CredentialStore store;
    const CredentialStore::OpenResult opened = store.openSecretService("tankorb-test", "p");
    EXPECT_FALSE(opened.ok);
    // An address is set here, so the error is about the service, not about the missing bus as in
    // the first test.
    EXPECT_NE(opened.error.find("Secret Service"), std::string::npos) << opened.error;
    EXPECT_EQ(store.set("k", "v"), CredentialStore::Kept::RunOnly);
    EXPECT_EQ(store.get("k"), "v");
}

class CredentialStoreServiceTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so these tests never touch a
        // keyring outside that session.
        if (!credentialStoreInKeyringSession())
            GTEST_SKIP() << "needs the private keyring session of secret-service-session.sh";
    }
};

TEST_F(CredentialStoreServiceTest, ASecretSurvivesARestartInItsProfileOnly) {
    const std::string profile = credentialStoreProfile("restart");
    const std::string otherProfile = credentialStoreProfile("other");
    {
        // Each scope stands for one run of the game. The store is destroyed at its end, so what
        // the next one reads must come from the service.
        CredentialStore store;
        ASSERT_TRUE(store.openSecretService("tankorb-test", profile).ok);
        EXPECT_TRUE(store.isProtected());
        EXPECT_EQ(store.set("wechat_userinfo", R"({"openid":"o1","accesstoken":"secret-t1"})"),
                  CredentialStore::Kept::Protected);
    }
    {
        CredentialStore again;
        ASSERT_TRUE(again.openSecretService("tankorb-test", profile).ok);
        EXPECT_EQ(again.get("wechat_userinfo"), R"({"openid":"o1","accesstoken":"secret-t1"})");
        EXPECT_EQ(again.get("another key"), "");
        // Replaced, not added beside.
        EXPECT_EQ(again.set("wechat_userinfo", "second"), CredentialStore::Kept::Protected);
    }
    {
        // The same key is looked up with another profile, then with another application. Both must
        // miss, so a secret belongs to the pair of them.
        CredentialStore other;
        ASSERT_TRUE(other.openSecretService("tankorb-test", otherProfile).ok);
        EXPECT_EQ(other.get("wechat_userinfo"), "") << "another save folder has its own login";
        CredentialStore otherApp;
        ASSERT_TRUE(otherApp.openSecretService("tankorb-other-app", profile).ok);
        EXPECT_EQ(otherApp.get("wechat_userinfo"), "");
    }
    {
        CredentialStore third;
        ASSERT_TRUE(third.openSecretService("tankorb-test", profile).ok);
        // Reading "second" shows that the earlier set replaced the entry, and that the lookups
        // from the other profile and application left it alone.
        EXPECT_EQ(third.get("wechat_userinfo"), "second");
        third.remove("wechat_userinfo");
        EXPECT_EQ(third.get("wechat_userinfo"), "");
    }
    CredentialStore last;
    ASSERT_TRUE(last.openSecretService("tankorb-test", profile).ok);
    EXPECT_EQ(last.get("wechat_userinfo"), "") << "removed from the service, not only from memory";
}

TEST_F(CredentialStoreServiceTest, CloseForgetsWhatTheRunHeldButNotTheService) {
    const std::string profile = credentialStoreProfile("close");
    CredentialStore store;
    ASSERT_TRUE(store.openSecretService("tankorb-test", profile).ok);
    ASSERT_EQ(store.set("k", "kept"), CredentialStore::Kept::Protected);
    store.close();
    EXPECT_FALSE(store.isProtected());
    // The service still holds the secret, but a closed store must not hand it out. Opening again
    // with the same names brings it back.
    EXPECT_EQ(store.get("k"), "");
    ASSERT_TRUE(store.openSecretService("tankorb-test", profile).ok);
    EXPECT_EQ(store.get("k"), "kept");
    // Takes the entry out of the keyring, which would otherwise keep it after the test.
    store.remove("k");
}

} // namespace
