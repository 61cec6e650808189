// The stored messaging-app user record: kept in the credential store (here in memory, as where no
// Secret Service answers), and a record that an older build left in the save file taken out of it
// at start-up: into the credential store unless that holds one already, the clear copies deleted
// and no byte of them left in the database file or its journal.
#include "game/cash/WechatUserRecord.h"

#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/Preferences.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>

namespace Tankorb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOldRecord = R"({"openid":"o-old","accesstoken":"OLD-TOKEN-7c3a"})";
constexpr const char* kBareRecord = R"({"openid":"o-bare","accesstoken":"BARE-TOKEN-91d0"})";
constexpr const char* kStoreRecord = R"({"openid":"o-new","accesstoken":"NEW-TOKEN-22aa"})";

class WechatUserRecordTest : public testsupport::EngineFixture {};

TEST_F(WechatUserRecordTest, SetGetAndDeleteGoThroughTheCredentialStore) {
    EXPECT_EQ(WechatUserRecord::Get(), "");
    EXPECT_FALSE(WechatUserRecord::Set(kStoreRecord)) << "in memory only: not kept beyond the run";
    EXPECT_EQ(WechatUserRecord::Get(), kStoreRecord);
    EXPECT_EQ(engine().credentials().get(WechatUserRecord::KEY), kStoreRecord);
    EXPECT_FALSE(engine().prefs().hasKey("TANKORB_wechat_userinfo"));
    EXPECT_FALSE(engine().prefs().hasKey("wechat_userinfo"));
    WechatUserRecord::Delete();
    EXPECT_EQ(WechatUserRecord::Get(), "");
}

TEST_F(WechatUserRecordTest, ARecordLeftInTheSaveFileMovesOutOfItAtOnce) {
    struct Case {
        const char* name;
        std::optional<std::string> prefixed; // "TANKORB_wechat_userinfo" of an older build
        std::optional<std::string> bare;     // "wechat_userinfo"
        std::string alreadyStored;           // in the credential store before
        std::string expected;                // the record afterwards
    };
    const Case cases[] = {
        {"under the store's prefix", kOldRecord, std::nullopt, "", kOldRecord},
        {"under the bare key", std::nullopt, kBareRecord, "", kBareRecord},
        {"under both: the prefixed one", kOldRecord, kBareRecord, "", kOldRecord},
        {"a newer login stays", kOldRecord, std::nullopt, kStoreRecord, kStoreRecord},
        {"an empty old record", std::string(), std::nullopt, "", ""},
        {"nothing in the save file", std::nullopt, std::nullopt, kStoreRecord, kStoreRecord},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().credentials().close();
        if (!c.alreadyStored.empty())
            (void)engine().credentials().set(WechatUserRecord::KEY, c.alreadyStored);
        // An older build's save file, written and closed.
        const fs::path file = tempDir() / "data" / ("case" + std::to_string(n++)) / "prefs.sqlite";
        {
            engine::Preferences older;
            ASSERT_TRUE(older.open(file).ok);
            older.setInt("TANKORB_level", 3);
            if (c.prefixed)
                older.setString("TANKORB_wechat_userinfo", *c.prefixed);
            if (c.bare)
                older.setString("wechat_userinfo", *c.bare);
            ASSERT_TRUE(older.flush());
        }
        ASSERT_TRUE(engine().prefs().open(file).ok);
        clearLog();

        WechatUserRecord::MoveFromPreferences();

        EXPECT_EQ(WechatUserRecord::Get(), c.expected);
        EXPECT_FALSE(engine().prefs().hasKey("TANKORB_wechat_userinfo"));
        EXPECT_FALSE(engine().prefs().hasKey("wechat_userinfo"));
        EXPECT_EQ(engine().prefs().pendingChanges(), 0u) << "written at once, not at the next save";
        EXPECT_EQ(engine().prefs().getInt("TANKORB_level"), 3);
        for (const char* token : {"OLD-TOKEN-7c3a", "BARE-TOKEN-91d0", "NEW-TOKEN-22aa"}) {
            for (const char* suffix : {"", "-wal"}) {
                std::ifstream in(file.string() + suffix, std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                EXPECT_EQ(bytes.find(token), std::string::npos) << token << " in prefs.sqlite" << suffix;
            }
            for (const std::string& line : logLines())
                EXPECT_EQ(line.find(token), std::string::npos) << line;
        }
        const bool hadOne = c.prefixed || c.bare;
        EXPECT_EQ(logged("wechat_userinfo"), hadOne);
        if (!c.expected.empty() && c.alreadyStored.empty()) {
            EXPECT_TRUE(logged("for this run only")) << "no protected storage here: the player is told nothing is kept";
        }
    }
}

} // namespace
} // namespace Tankorb
