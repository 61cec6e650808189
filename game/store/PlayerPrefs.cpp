/*
 * Passes each call straight to the engine's preferences: keys go through as given, with no prefix
 * added, and the store's answer comes back unchanged. No value is held here, so what a setter
 * writes stays with the engine until Save() flushes it.
 */
#include "game/store/PlayerPrefs.h"

#include "engine/runtime/Engine.h"
#include "engine/prefs/Preferences.h"

namespace Tankorb {
namespace {
// Looked up on each call rather than kept, so no reference here goes stale if the engine is
// replaced.
engine::Preferences& prefs() {
    return engine::Engine::get().prefs();
}
} // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return prefs().getInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    prefs().setInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return prefs().getFloat(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    prefs().setFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return prefs().getString(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    prefs().setString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return prefs().hasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    prefs().deleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    prefs().deleteAll();
}

bool PlayerPrefs::Save() {
    return prefs().flush();
}

} // namespace Tankorb
