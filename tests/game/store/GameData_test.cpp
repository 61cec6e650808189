// GameData: the prefixed store's stored forms, the boolean rule, DeleteAll, and the typed cache.
#include "game/store/GameData.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/Preferences.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

// Googletest builds a new fixture object for each test, and GameData works on the preferences of
// the fixture's engine, so a value written through one side can be checked from the other.
class GameDataTest : public testsupport::EngineFixture {
protected:
    // The store beneath GameData, addressed by full key names. Tests use it to read the stored
    // form or to plant a value without going through GameData.
    engine::Preferences& prefs() { return engine().prefs(); }
};

// Writes go through GameData and are read back twice: first by full key from the raw preferences,
// then through GameData with a default that differs from the stored value.
TEST_F(GameDataTest, EveryKindIsStoredUnderThePrefixedKey) {
    GameData::SetInt("level_x", -7);
    GameData::SetFloat("ratio", 0.25f);
    GameData::SetString("opt_language", "en");
    GameData::SetBool("removed_ad", true);
    GameData::SetBool("flag_off", false);

    EXPECT_EQ(prefs().getInt("TANKORB_level_x"), -7);
    EXPECT_FLOAT_EQ(prefs().getFloat("TANKORB_ratio"), 0.25f);
    EXPECT_EQ(prefs().getString("TANKORB_opt_language"), "en");
    // The fallback -1 is neither of the stored forms 1 and 0, so a missing key cannot pass for a
    // stored flag.
    EXPECT_EQ(prefs().getInt("TANKORB_removed_ad", -1), 1);
    EXPECT_EQ(prefs().getInt("TANKORB_flag_off", -1), 0);
    // Without this loop a setter that wrote both the prefixed and the bare key would still pass.
    for (const char* bare : {"level_x", "ratio", "opt_language", "removed_ad", "flag_off"})
        EXPECT_FALSE(prefs().hasKey(bare)) << bare;

    EXPECT_EQ(GameData::GetInt("level_x", 0), -7);
    EXPECT_FLOAT_EQ(GameData::GetFloat("ratio", 0.0f), 0.25f);
    EXPECT_EQ(GameData::GetString("opt_language", "cn"), "en");
    // A flag is an ordinary integer in the store, so GetInt can read what SetBool wrote.
    EXPECT_EQ(GameData::GetInt("removed_ad", 0), 1);
}

TEST_F(GameDataTest, AbsentKeysAnswerTheDefault) {
    EXPECT_EQ(GameData::GetInt("none", 42), 42);
    EXPECT_FLOAT_EQ(GameData::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(GameData::GetString("none", "dflt"), "dflt");
    // Both defaults are tried, because a getter with a fixed answer would satisfy one of them.
    EXPECT_TRUE(GameData::GetBool("none", true));
    EXPECT_FALSE(GameData::GetBool("none", false));
    // A bare key of the same name is not the prefixed one.
    prefs().setInt("none", 5);
    EXPECT_EQ(GameData::GetInt("none", 42), 42);
}

TEST_F(GameDataTest, OnlyAStoredOneReadsTrue) {
    struct Case {
        int32_t stored;
        bool expected;
    };
    // The default counts for an absent key, not for an odd value: with 2 stored, GetBool("x",
    // true) still answers false, because 2 is not 1.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{100, false}}) {
        prefs().setInt("TANKORB_x", c.stored);
        EXPECT_EQ(GameData::GetBool("x", true), c.expected) << "stored " << c.stored;
        EXPECT_EQ(GameData::GetBool("x", false), c.expected) << "stored " << c.stored;
    }
}

TEST_F(GameDataTest, DeleteRemovesOnlyThePrefixedKey) {
    GameData::SetInt("exp", 3);
    // The same name now exists twice, as 3 under the prefixed key and as 9 under the bare one, so
    // deleting the wrong one shows.
    prefs().setInt("exp", 9);
    GameData::Delete("exp");
    EXPECT_FALSE(prefs().hasKey("TANKORB_exp"));
    EXPECT_EQ(prefs().getInt("exp"), 9);
}

// With neither option stored, both enter the cache as true.
TEST_F(GameDataTest, OptionsAreCachedTrueOnAFreshInstall) {
    EXPECT_TRUE(GameData::GetBool("opt_sound", true));
    EXPECT_TRUE(GameData::GetData<bool>("opt_sound"));
    EXPECT_TRUE(GameData::GetData<bool>("opt_shake"));
}

TEST_F(GameDataTest, OptionsAreCachedFromTheStoreAtFirstUse) {
    // These values are planted through prefs() because a GameData call would itself be the first
    // use and would fill the cache before they were there.
    prefs().setInt("TANKORB_opt_sound", 0);
    prefs().setInt("TANKORB_opt_shake", 1);
    EXPECT_FALSE(GameData::GetData<bool>("opt_sound"));
    EXPECT_TRUE(GameData::GetData<bool>("opt_shake"));

    // Later writes to the store do not reach the cache; the settings window sets both.
    GameData::SetBool("opt_sound", true);
    // Store and cache now disagree: the key holds 1 while the cache keeps the false it loaded.
    // SetData is what changes the cached side.
    EXPECT_FALSE(GameData::GetData<bool>("opt_sound"));
    GameData::SetData<bool>("opt_sound", true);
    EXPECT_TRUE(GameData::GetData<bool>("opt_sound"));
}

TEST_F(GameDataTest, TheFirstUseFillsTheCacheBeforeItsOwnWrite) {
    // Even a setter is a first use: the cache holds what was stored before it.
    GameData::SetBool("opt_sound", false);
    // Nothing was stored when SetBool began, so the cache took true; the write then put 0 in the
    // store, which is what GetBool reads next.
    EXPECT_TRUE(GameData::GetData<bool>("opt_sound"));
    EXPECT_FALSE(GameData::GetBool("opt_sound", true));
}

TEST_F(GameDataTest, TheResetRebuildsTheCacheFromTheStore) {
    GameData::SetData<bool>("opt_sound", false);
    // An entry that exists in the cache alone, so the reset has nothing to restore it from.
    GameData::SetData<int>("volume", 3);
    prefs().setInt("TANKORB_opt_sound", 1);
    // After this the option comes back as the stored 1, not the cached false, and "volume" is
    // gone, so reading it as int throws.
    GameData::Reset();
    EXPECT_TRUE(GameData::GetData<bool>("opt_sound"));
    EXPECT_THROW((void)GameData::GetData<int>("volume"), std::logic_error);
}

// For an optional, a shared pointer and a raw pointer, a null write leaves the earlier entry
// standing instead of clearing it.
TEST_F(GameDataTest, NullValuesAndEmptyNamesAreIgnored) {
    GameData::SetData<std::optional<std::string>>("opt_language", std::string("en"));
    GameData::SetData<std::optional<std::string>>("opt_language", std::nullopt);
    EXPECT_EQ(GameData::GetData<std::optional<std::string>>("opt_language"), "en");
    // The contained value is what is cached.
    EXPECT_EQ(GameData::GetData<std::string>("opt_language"), "en");

    auto record = std::make_shared<int>(5);
    GameData::SetData("record", record);
    GameData::SetData("record", std::shared_ptr<int>());
    // Shared pointers compare by address, so this asks for the same object and not merely another
    // holding 5.
    EXPECT_EQ(GameData::GetData<std::shared_ptr<int>>("record"), record);

    int target = 0;
    GameData::SetData<int*>("raw", &target);
    GameData::SetData<int*>("raw", nullptr);
    EXPECT_EQ(GameData::GetData<int*>("raw"), &target);

    GameData::SetData<int>("", 7);
    // The write of 7 under the empty name left no entry, so the read fails as it does for a name
    // that was not cached.
    EXPECT_THROW((void)GameData::GetData<int>(""), std::logic_error);
}

// A type that can express absence answers null here, while the plain bool and int reads of the
// next test throw.
TEST_F(GameDataTest, NullableReadsOfNothingCachedAnswerNull) {
    EXPECT_EQ(GameData::GetData<std::optional<std::string>>("opt_language"), std::nullopt);
    EXPECT_EQ(GameData::GetData<std::shared_ptr<int>>("record"), nullptr);
    EXPECT_EQ(GameData::GetData<const char*>("text"), nullptr);
}

TEST_F(GameDataTest, ValueReadsOfNothingOrAnotherTypeAreErrors) {
    try {
        (void)GameData::GetData<bool>("opt_vibrate");
        // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
        FAIL() << "nothing cached must throw";
    } catch (const std::logic_error& e) {
        // The message has to carry the name asked for, so that a failed read can be traced to its
        // key.
        EXPECT_NE(std::string(e.what()).find("opt_vibrate"), std::string::npos) << e.what();
    }
    // "opt_sound" is cached as bool.
    EXPECT_THROW((void)GameData::GetData<int>("opt_sound"), std::logic_error);
    // Nullable types do not soften a type mismatch: null means nothing is cached, and a bool is
    // cached here.
    EXPECT_THROW((void)GameData::GetData<std::optional<int>>("opt_sound"), std::logic_error);
    EXPECT_THROW((void)GameData::GetData<std::shared_ptr<bool>>("opt_sound"), std::logic_error);
}

TEST_F(GameDataTest, TheCacheIsNeverWrittenToTheStore) {
    GameData::SetData<int>("volume", 3);
    GameData::SetData<bool>("opt_shake", false);
    EXPECT_FALSE(prefs().hasKey("TANKORB_volume"));
    EXPECT_FALSE(prefs().hasKey("volume"));
    EXPECT_FALSE(prefs().hasKey("TANKORB_opt_shake"));
}

TEST_F(GameDataTest, DeleteAllRemovesPrefixedAndBareKeysAndFlushesAtOnce) {
    const auto file = tempDir() / "save.db";
    // A real file is opened so that the result can be read back later by a second, independent
    // Preferences object.
    ASSERT_TRUE(prefs().open(file).ok);
    GameData::SetInt("lab", 2);
    prefs().setInt("exp", 9); // bare keys of the player data
    prefs().setString("diamond", "100");
    // The three keys must be in the file before DeleteAll; otherwise their absence at the end
    // would prove nothing.
    ASSERT_TRUE(prefs().flush());

    // Left unflushed on purpose: DeleteAll has to drop pending writes as well as saved ones.
    GameData::SetBool("unsaved", true);
    EXPECT_TRUE(GameData::DeleteAll());
    EXPECT_EQ(prefs().pendingChanges(), 0u) << "flushed at once";
    EXPECT_FALSE(prefs().hasKey("exp"));

    // What the save file holds now.
    engine::Preferences stored;
    ASSERT_TRUE(stored.open(file).ok);
    for (const char* key : {"TANKORB_lab", "exp", "diamond", "TANKORB_unsaved"})
        EXPECT_FALSE(stored.hasKey(key)) << key;
}

} // namespace
} // namespace Tankorb
