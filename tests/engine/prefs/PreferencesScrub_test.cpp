// A value deleted from the preferences leaves no copy of its text on disk once the deletion is
// flushed and the journal checkpointed: neither in the database file's free space nor in the WAL.
// This is what lets the game take a credential that an older build stored in the clear out of the
// save file for good.
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

std::string preferencesScrubRead(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PreferencesScrubTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tankorb-scrub-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Whether `text` is anywhere in the database file or its WAL.
    bool onDisk(const std::string& text) const {
        for (const char* suffix : {"", "-wal"}) {
            const fs::path f = dir_ / (std::string("prefs.sqlite") + suffix);
            if (fs::exists(f) && preferencesScrubRead(f).find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    fs::path file() const { return dir_ / "prefs.sqlite"; }

    fs::path dir_;
};

TEST_F(PreferencesScrubTest, ADeletedValueIsGoneFromTheFileAndTheJournal) {
    const std::string secret = R"({"openid":"o1","accesstoken":"TOKEN-5f1e-never-on-disk"})";
    const std::string token = "TOKEN-5f1e-never-on-disk";
    {
        // An older build's run: the value and its neighbours, written and closed.
        Preferences older;
        ASSERT_TRUE(older.open(file()).ok);
        older.setInt("TANKORB_level", 7);
        older.setString("TANKORB_wechat_userinfo", secret);
        older.setString("TANKORB_zzz_after", "neighbour");
        ASSERT_TRUE(older.flush());
    }
    ASSERT_TRUE(onDisk(token)) << "the fixture must leave the value on disk first";

    Preferences prefs;
    ASSERT_TRUE(prefs.open(file()).ok);
    ASSERT_EQ(prefs.getString("TANKORB_wechat_userinfo"), secret);
    prefs.deleteKey("TANKORB_wechat_userinfo");
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(prefs.checkpoint());
    EXPECT_FALSE(onDisk(token)) << "while the file is still open";
    EXPECT_EQ(prefs.getInt("TANKORB_level"), 7);

    // The neighbours are intact after a reopen.
    Preferences reopened;
    ASSERT_TRUE(reopened.open(file()).ok);
    EXPECT_FALSE(reopened.hasKey("TANKORB_wechat_userinfo"));
    EXPECT_EQ(reopened.getInt("TANKORB_level"), 7);
    EXPECT_EQ(reopened.getString("TANKORB_zzz_after"), "neighbour");
}

TEST_F(PreferencesScrubTest, AnOverwrittenValueLeavesNoOldCopy) {
    Preferences prefs;
    ASSERT_TRUE(prefs.open(file()).ok);
    prefs.setString("k", "OLD-VALUE-0042-long-enough-to-find");
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(prefs.checkpoint());
    ASSERT_TRUE(onDisk("OLD-VALUE-0042"));
    prefs.setString("k", "new");
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(prefs.checkpoint());
    EXPECT_FALSE(onDisk("OLD-VALUE-0042"));
    EXPECT_EQ(prefs.getString("k"), "new");
}

TEST_F(PreferencesScrubTest, CheckpointInMemoryDoesNothingAndSucceeds) {
    Preferences memory;
    memory.setString("k", "v");
    EXPECT_TRUE(memory.checkpoint());
    EXPECT_EQ(memory.pendingChanges(), 1u) << "a checkpoint writes nothing not flushed";
}

} // namespace
