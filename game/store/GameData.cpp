#include "game/store/GameData.h"

#include "engine/core/StaticState.h"
#include "game/store/PlayerPrefs.h"

#include <fmt/format.h>

namespace Tankorb {
namespace {
std::string key(std::string_view name) {
    std::string k(GameData::DATA_NAME_PREF);
    k += name;
    return k;
}

engine::StaticState::Registrar resetGameData{[] { GameData::Reset(); }};
} // namespace

GameData::Cache& GameData::cache() {
    if (!datasFilled) {
        // Set first: the two reads below are themselves a use of GameData.
        datasFilled = true;
        datas.clear();
        datas.insert_or_assign(std::string(OPT_SHAKE), GetBool(OPT_SHAKE, true));
        datas.insert_or_assign(std::string(OPT_SOUND), GetBool(OPT_SOUND, true));
    }
    return datas;
}

void GameData::Reset() {
    datas.clear();
    datasFilled = false;
}

void GameData::throwDataError(std::string_view name, bool cached) {
    if (cached)
        throw std::logic_error(fmt::format("GameData.GetData: \"{}\" holds a value of another type", name));
    throw std::logic_error(fmt::format("GameData.GetData: nothing cached under \"{}\"", name));
}

int32_t GameData::GetInt(std::string_view name, int32_t defaultValue) {
    cache();
    return PlayerPrefs::GetInt(key(name), defaultValue);
}

void GameData::SetInt(std::string_view name, int32_t value) {
    cache();
    PlayerPrefs::SetInt(key(name), value);
}

bool GameData::GetBool(std::string_view name, bool defaultValue) {
    cache();
    // The default goes through the store, so that a row it cannot read is not taken for a
    // value of the game's and stays on disk until the game sets the key itself.
    return PlayerPrefs::GetInt(key(name), defaultValue ? 1 : 0) == 1;
}

void GameData::SetBool(std::string_view name, bool value) {
    cache();
    PlayerPrefs::SetInt(key(name), value ? 1 : 0);
}

float GameData::GetFloat(std::string_view name, float defaultValue) {
    cache();
    return PlayerPrefs::GetFloat(key(name), defaultValue);
}

void GameData::SetFloat(std::string_view name, float value) {
    cache();
    PlayerPrefs::SetFloat(key(name), value);
}

std::string GameData::GetString(std::string_view name, std::string_view defaultValue) {
    cache();
    return PlayerPrefs::GetString(key(name), defaultValue);
}

void GameData::SetString(std::string_view name, std::string_view value) {
    cache();
    PlayerPrefs::SetString(key(name), value);
}

void GameData::Delete(std::string_view name) {
    cache();
    PlayerPrefs::DeleteKey(key(name));
}

bool GameData::DeleteAll() {
    cache();
    PlayerPrefs::DeleteAll();
    return PlayerPrefs::Save();
}

} // namespace Tankorb
