#include "game/player/PlayerData.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/analytics/GameTJ.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerLabTask.h"
#include "game/player/PlayerSignIn.h"
#include "game/store/GameData.h"
#include "game/store/PlayerPrefs.h"

#include <algorithm>

namespace Tankorb {

std::unique_ptr<PlayerData> PlayerData::instance;

namespace {
engine::StaticState::Registrar resetPlayerData{[] { PlayerData::Destroy(); }};

// Bare preference keys of the player data.
constexpr std::string_view KEY_IS_NEW_PLAYER = "isNewPlayer";
constexpr std::string_view KEY_EXP = "exp";
constexpr std::string_view KEY_LEVEL = "level";
constexpr std::string_view KEY_DIAMOND = "diamond";
constexpr std::string_view KEY_FINISH_CHAPTER = "finishChapter";
constexpr std::string_view KEY_UNLOCK_TANK = "unlockTankId";
constexpr std::string_view KEY_USING_TANK = "usingTankId";
constexpr std::string_view KEY_USING_TANK_AD = "usingTankId_AD";
// Through GameData, so stored as "TANKORB_isNewPlayerForHongbao".
constexpr std::string_view KEY_NEW_FOR_HONGBAO = "isNewPlayerForHongbao";

void send(std::string_view eventName) {
    EventManager::GetInstance().DispatchEvent(eventName);
}
} // namespace

PlayerData::~PlayerData() = default;

PlayerData& PlayerData::me() {
    if (!instance) {
        // Kept before reading, so that a listener of the events sent while reading that asks
        // for me() gets this instance instead of making a second one.
        instance.reset(new PlayerData());
        instance->level_ = DataConfig::LEVEL_MIN;
        if (auto error = DataConfig::LoadConfigs())
            engine::log(error->message);
        instance->ReadAllPlayerData();
    }
    return *instance;
}

void PlayerData::Init() {
    PlayerData& player = me();
    engine::log("PlayerData init...");
    engine::logf("PlayerData init level {}", player.level());
}

void PlayerData::Destroy() {
    instance.reset();
}

void PlayerData::set_level(int32_t value) {
    const int32_t old = level_;
    // The level table has a row for every level 1..LEVEL_COUNT.
    level_ = (value < 1 || value > DataConfig::LEVEL_COUNT()) ? 1 : value;
    if (const DOPlayerLevel* row = DataConfig::GetLevel(level_)) {
        expNextLevel_ = row->level_up_exp;
    } else {
        // Only without configuration tables: keep going with no threshold instead of crashing.
        engine::logf("PlayerData: no player-level row for level {}", level_);
        expNextLevel_ = 0;
    }
    send(GameEvents::PLAYER_INFO_UPDATED);
    if (level_ > old)
        send(GameEvents::PLAYER_LEVEL_UP);
    // "getUserLevel" is one of the keys the book sets from the player's state rather than adds.
    PlayerLabTask::AddAmount(PlayerLabTask::USER_LEVEL, level_);
}

void PlayerData::set_usingTankId(int32_t value) {
    usingTankId_ = value;
    send(GameEvents::PLAYER_USING_TANK_UPDATED);
}

PlayerData::TankState PlayerData::GetTankState(int tankId) const {
    if (tankId == std::max(usingTankId_AD, usingTankId_))
        return TankState::Using;
    if (tankId > unlockTankId + 2)
        return TankState::Hidden;
    if (tankId > unlockTankId)
        return TankState::LockedPlayable;
    return TankState::Unlocked;
}

bool PlayerData::ChooseTank(int tankId) {
    if (tankId < 1 || tankId > unlockTankId)
        return false;
    ClearUsingTankId_AD();
    set_usingTankId(tankId);
    return true;
}

const DOTank* PlayerData::UnlockTankInStage(int levelId, int subLevelId) {
    const DOTank* tank = DataConfig::GetTankUnlockInStage(levelId, subLevelId);
    if (!tank || tank->id <= unlockTankId)
        return nullptr;
    unlockTankId = tank->id;
    set_usingTankId(tank->id);
    send(GameEvents::PLAYER_UNLOCK_TANK);
    GameTJ::UnlockTank(tank->id);
    PlayerLabTask::AddAmount(PlayerLabTask::TANK_LEVEL, 1);
    return tank;
}

int PlayerData::TakeBattleTankId() {
    // Ids grow with strength: a grant never replaces a better owned tank.
    const int id = std::max(usingTankId_AD, usingTankId_);
    ClearUsingTankId_AD();
    return id;
}

void PlayerData::SetExp(int32_t value) {
    exp = value;
    send(GameEvents::PLAYER_INFO_UPDATED);
}

void PlayerData::AddExp(int32_t value) {
    if (level_ >= DataConfig::LEVEL_COUNT())
        return;
    int32_t e = exp + value;
    if (e >= expNextLevel_) {
        set_level(level_ + 1);
        if (const DOPlayerLevel* row = DataConfig::GetLevel(level_))
            AddDiamond(uint64_t{row->reward_diamond});
        // Experience above the threshold is dropped: one call climbs at most one level.
        e = 0;
    }
    exp = e;
    send(GameEvents::PLAYER_INFO_UPDATED);
}

void PlayerData::SetDiamond(uint64_t value) {
    diamond.Set(value);
    send(GameEvents::PLAYER_INFO_UPDATED);
}

void PlayerData::AddDiamond(uint64_t value) {
    diamond.Add(value);
    send(GameEvents::PLAYER_INFO_UPDATED);
    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_DIAMONDS, value);
}

void PlayerData::AddDiamond(const LargeNum& value) {
    diamond.Add(value);
    send(GameEvents::PLAYER_INFO_UPDATED);
    // Under the large-number rule only "getGolds" counts, so this reports nothing for diamonds.
    PlayerLabTask::AddAmount_Big(PlayerLabTask::GET_DIAMONDS, value);
}

void PlayerData::DelDiamond(uint64_t value) {
    if (diamond.LargerThan(value)) {
        diamond.Decrease(value);
    } else {
        diamond.Clear();
    }
    send(GameEvents::PLAYER_INFO_UPDATED);
}

void PlayerData::ReadAllPlayerData() {
    const bool isNewPlayer = ReadPlayerData();
    // A new player keeps the default tanks, whatever tank keys the store holds.
    if (!isNewPlayer)
        ReadPlayerTanks();
}

bool PlayerData::SaveAllPlayerData() {
    SavePlayerData();
    SavePlayerTanks();
    return PlayerPrefs::Save();
}

bool PlayerData::ReadPlayerData() {
    const bool isNewPlayer = PlayerPrefs::GetInt(KEY_IS_NEW_PLAYER, 1) == 1;
    if (isNewPlayer) {
        diamond.Set(DataConfig::NEW_PLAYER_DIAMOND);
        exp = 0;
        set_level(DataConfig::LEVEL_MIN);
        finishChapter = 0;
        PlayerSignIn::inst().ResetForNewPlayer();
    } else {
        exp = PlayerPrefs::GetInt(KEY_EXP, 0);
        set_level(PlayerPrefs::GetInt(KEY_LEVEL, DataConfig::LEVEL_MIN));
        // A text that does not parse leaves the balance at 0.
        diamond.Set(PlayerPrefs::GetString(KEY_DIAMOND, "0"));
        finishChapter = PlayerPrefs::GetInt(KEY_FINISH_CHAPTER, 0);
    }
    isNewPlayerForHongbao = GameData::GetBool(KEY_NEW_FOR_HONGBAO, true);
    // The cash layer makes its red-packet events owed again on this, once per run.
    send(GameEvents::PLAYER_DATA_INIT);
    send(GameEvents::PLAYER_INFO_UPDATED);
    return isNewPlayer;
}

void PlayerData::SavePlayerData() {
    PlayerPrefs::SetInt(KEY_IS_NEW_PLAYER, 0);
    PlayerPrefs::SetInt(KEY_EXP, exp);
    PlayerPrefs::SetInt(KEY_LEVEL, level_);
    PlayerPrefs::SetString(KEY_DIAMOND, diamond.ToString());
    PlayerPrefs::SetInt(KEY_FINISH_CHAPTER, finishChapter);
    GameData::SetBool(KEY_NEW_FOR_HONGBAO, isNewPlayerForHongbao);
}

void PlayerData::ReadPlayerTanks() {
    unlockTankId = PlayerPrefs::GetInt(KEY_UNLOCK_TANK, 1);
    set_usingTankId(PlayerPrefs::GetInt(KEY_USING_TANK, 1));
    usingTankId_AD = PlayerPrefs::GetInt(KEY_USING_TANK_AD, -1);
}

void PlayerData::SavePlayerTanks() {
    PlayerPrefs::SetInt(KEY_UNLOCK_TANK, unlockTankId);
    PlayerPrefs::SetInt(KEY_USING_TANK, usingTankId_);
    PlayerPrefs::SetInt(KEY_USING_TANK_AD, usingTankId_AD);
}

} // namespace Tankorb
