// AssetCache on its own: what each kind of folder does with two requests for one key, with a
// request whose callback is empty, and with loads now or later.
#include "game/core/AssetCache.h"

#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Drives TemplateCache over a temporary folder that holds one template, things/a.json, and checks
// when requests are answered, which name the answer carries and what stays cached. Requests go
// through record(), which appends answers in the order they arrive, and runFrames lets the later
// loads finish. A Folder is its path followed by three switches: keep what was loaded, name it
// after the key, log the loads.
class AssetCacheTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writeFile("things/a.json", R"({"name": "in the file"})");
    }
    std::vector<TemplateCache::Ptr> answers;
    // A miss arrives as a null pointer and is recorded too, so the size of `answers` counts calls,
    // not successes. The callback holds `this`, so it must not run after the fixture is gone.
    TemplateCache::Callback record() {
        return [this](TemplateCache::Ptr t) { answers.push_back(std::move(t)); };
    }
};

TEST_F(AssetCacheTest, TwoRequestsBeforeTheFirstLoadEndsBothLoadAndTheLastStays) {
    TemplateCache cache{{"things/", true, true, false}};
    cache.get("a", record());
    cache.get("a", record());
    EXPECT_TRUE(answers.empty());
    // Neither request finds a cached entry, as the first load has not ended yet. Both therefore
    // load, and the second result replaces the first in the cache.
    runFrames(2);
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_NE(answers[0], nullptr);
    ASSERT_NE(answers[1], nullptr);
    EXPECT_NE(answers[0], answers[1]) << "each request loaded";
    EXPECT_EQ(cache.cached("a"), answers[1]);
    EXPECT_EQ(answers[1]->name(), "a");
    cache.get("a", record());
    ASSERT_EQ(answers.size(), 3u) << "from the cache, at once";
    EXPECT_EQ(answers[2], answers[1]);
}

TEST_F(AssetCacheTest, EachKindOfFolderKeepsOnlyWhatItShould) {
    struct Case {
        const char* what;
        TemplateCache::Folder folder;
        TemplateCache::Load load;
        size_t kept; // entries after asking for "a" and the missing "b"
        const char* nameOfA;
    };
    const std::vector<Case> cases{
        {"cached, named, later", {"things/", true, true, false}, TemplateCache::Load::Later, 2, "a"},
        {"cached, as loaded, later",
         {"things/", true, false, false},
         TemplateCache::Load::Later,
         2,
         "in the file"},
        {"not cached, named, now", {"things/", false, true, false}, TemplateCache::Load::Now, 0, "a"},
        {"not cached, as loaded, later",
         {"things/", false, false, false},
         TemplateCache::Load::Later,
         0,
         "in the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's list is shared by all cases, while the cache is new for each.
        answers.clear();
        TemplateCache cache{c.folder};
        EXPECT_EQ(cache.pathOf("a"), "things/a");
        cache.get("a", record(), c.load);
        cache.get("b", record(), c.load);
        cache.get("a", nullptr, c.load); // an empty callback is allowed
        runFrames(2);
        // Two answers for three requests: the one with the empty callback adds nothing here.
        ASSERT_EQ(answers.size(), 2u);
        ASSERT_NE(answers[0], nullptr);
        EXPECT_EQ(answers[0]->name(), c.nameOfA);
        EXPECT_EQ(answers[1], nullptr) << "b does not exist";
        EXPECT_EQ(cache.size(), c.kept);
        EXPECT_EQ(cache.count("b"), c.kept > 0 ? 1u : 0u) << "a miss is kept where the folder caches";
        cache.clear();
        EXPECT_EQ(cache.size(), 0u);
    }
}

TEST_F(AssetCacheTest, LoadsAreLoggedOnlyWhereTheFolderSaysSo) {
    TemplateCache noisy{{"things/", true, false, true}};
    TemplateCache quiet{{"things/", true, false, false}};
    // The log line names the key, so the two caches ask for different keys to be told apart.
    noisy.get("a", nullptr);
    quiet.get("b", nullptr);
    runFrames(2);
    EXPECT_TRUE(logged("load resource name: a"));
    EXPECT_FALSE(logged("load resource name: b"));
}

} // namespace
} // namespace Tankorb
