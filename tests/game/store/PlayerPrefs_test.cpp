// PlayerPrefs: the raw path writes the current engine's preferences under bare keys.
#include "game/store/PlayerPrefs.h"

#include "engine/runtime/Engine.h"
#include "engine/prefs/Preferences.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

class PlayerPrefsTest : public testsupport::EngineFixture {};

TEST_F(PlayerPrefsTest, ValuesGoToTheEnginesPreferencesUnderBareKeys) {
    PlayerPrefs::SetInt("exp", 9);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("diamond", "1500");
    engine::Preferences& prefs = engine().prefs();
    EXPECT_EQ(prefs.getInt("exp"), 9);
    EXPECT_FLOAT_EQ(prefs.getFloat("volume"), 0.5f);
    EXPECT_EQ(prefs.getString("diamond"), "1500");

    // Now the other direction: the value is written on the engine's side and read through
    // PlayerPrefs.
    prefs.setInt("level", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 4);
    // The defaults differ in kind, -1 and "0", and each comes back unchanged for a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "0"), "0");
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));

    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(prefs.hasKey("level"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(prefs.hasKey("exp"));
    EXPECT_FALSE(prefs.hasKey("diamond"));
}

TEST_F(PlayerPrefsTest, SaveFlushesThePendingChanges) {
    PlayerPrefs::SetInt("exp", 1);
    // Checked first, since a count of zero after Save would mean nothing if no change had been
    // pending.
    ASSERT_GT(engine().prefs().pendingChanges(), 0u);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(engine().prefs().pendingChanges(), 0u);
}

TEST_F(PlayerPrefsTest, FollowsTheCurrentEngine) {
    PlayerPrefs::SetInt("exp", 1);
    {
        // The newer engine becomes the current one while it lives, so the next write lands in its
        // preferences. The closing brace destroys it before the first engine is checked.
        engine::Engine second{engine::EngineConfig{tempDir()}};
        PlayerPrefs::SetInt("exp", 2);
        EXPECT_EQ(second.prefs().getInt("exp"), 2);
    }
    // Still 1 and not 2: the write made during the second engine's life did not reach this one.
    EXPECT_EQ(engine().prefs().getInt("exp"), 1);
}

} // namespace
} // namespace Tankorb
