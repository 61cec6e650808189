// The raw path to the engine's stored preferences: values under bare keys, with no prefix.
// The player data and the mode and daily models keep their keys here; everything else goes
// through GameData, which adds "TANKORB_". Every call reaches the current engine's preferences
// (engine::Engine::get().prefs()), so an engine must exist.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tankorb {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    [[nodiscard]] static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Removes every key, prefixed or not. Not flushed: call Save() to make it last.
    static void DeleteAll();
    // Writes every change since the last save to the save file in one transaction. False when
    // the write failed (the engine logs why; the changes stay pending for the next save).
    static bool Save();
};

} // namespace Tankorb
