// The player's save-data root: user level and experience, the diamond balance (the game's one
// stored currency), finished chapters, the tank fields and the cash server's new-user mark.
// One instance, made on first use of me(). Its fields live in the engine's preferences under
// bare keys ("exp", "level", "diamond", ...), except the cash-server mark, which goes through
// GameData ("TANKORB_isNewPlayerForHongbao"). Changes are written by SaveAllPlayerData(), which
// the application controller calls every second.
#pragma once

#include "game/config/DOTank.h"
#include "game/player/LargeNum.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Tankorb {

class PlayerData {
public:
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;
    ~PlayerData();

    // The instance. The first call makes it with the defaults, loads the configuration tables
    // if they are not loaded yet and reads the saved player (ReadAllPlayerData). The reference
    // stays valid until Destroy() (or the reset between tests).
    [[nodiscard]] static PlayerData& me();
    // Makes and reads the instance at start-up and logs the level.
    static void Init();
    // Forgets the instance; the next me() builds and reads it again.
    static void Destroy();

    int32_t finishChapter = 0;   // normal-mode levels finished; the next is finishChapter + 1
    int32_t exp = 0;             // experience towards the next user level
    LargeNum diamond;            // diamond balance
    int32_t usingTankId_AD = -1; // tank lent for the next battle by a video, -1 for none
    int32_t unlockTankId = 1;    // highest unlocked tank
    bool isNewPlayerForHongbao = true;

    [[nodiscard]] int32_t level() const { return level_; }
    // Outside 1..LEVEL_COUNT stores 1. Fills expNextLevel from the level's row, sends
    // "PLAYER_INFO_UPDATED", and "PLAYER_LEVEL_UP" when the level rose.
    void set_level(int32_t value);
    [[nodiscard]] int32_t expNextLevel() const { return expNextLevel_; }
    void set_expNextLevel(int32_t value) { expNextLevel_ = value; }
    [[nodiscard]] int32_t usingTankId() const { return usingTankId_; }
    // Sends "PLAYER_USING_TANK_UPDATED".
    void set_usingTankId(int32_t value);
    void ClearUsingTankId_AD() { usingTankId_AD = -1; }

    // The state controller index of a tank in the tanks window.
    enum class TankState : int {
        Unlocked = 0,
        Using = 1,          // max(usingTankId_AD, usingTankId)
        Hidden = 2,         // more than two above unlockTankId: shown as a silhouette
        LockedPlayable = 3, // locked, playable for one battle after a video
    };
    [[nodiscard]] TankState GetTankState(int tankId) const;
    // The tanks window's use button: for an unlocked tank (1..unlockTankId), clears the grant
    // and puts it in use. False, with nothing changed, for a locked tank.
    bool ChooseTank(int tankId);
    // The tank unlock after a cleared normal-mode chapter: `levelId` is the current level
    // (finishChapter + 1), `subLevelId` the chapter just cleared within it, from 1. When the
    // configuration unlocks a tank there that is above unlockTankId, it becomes the highest
    // unlocked tank and the tank in use, "PLAYER_UNLOCK_TANK" is sent, the unlock goes to the
    // analytics and to the lab task "unlockTankLevel", and the tank's row is returned; otherwise
    // nullptr. The caller announces the new tank (the battle HUD opens the new-tank window).
    const DOTank* UnlockTankInStage(int levelId, int subLevelId);
    // The tank of a battle that is starting: the larger of the grant and the owned tank; the
    // grant is cleared.
    int TakeBattleTankId();

    // Sets exp and sends "PLAYER_INFO_UPDATED".
    void SetExp(int32_t value);
    // Nothing at the top level. Otherwise reaching expNextLevel raises the level by one, pays
    // the new level's reward_diamond and drops the rest of the experience.
    void AddExp(int32_t value);

    // Each sends "PLAYER_INFO_UPDATED".
    void SetDiamond(uint64_t value);
    void AddDiamond(uint64_t value);
    void AddDiamond(const LargeNum& value);
    // Takes `value` off the balance, which becomes 0 when it is not larger than `value`.
    void DelDiamond(uint64_t value);

    void ReadAllPlayerData();
    // Saves the player and flushes the engine's preferences. False when the flush failed
    // (the changes stay pending for the next save).
    bool SaveAllPlayerData();
    // Reads level, experience, diamonds, chapters and the cash-server mark; a new player
    // ("isNewPlayer" missing or 1) gets the starting values instead. True for a new player.
    bool ReadPlayerData();
    void SavePlayerData();
    void ReadPlayerTanks();
    void SavePlayerTanks();

private:
    PlayerData() = default;

    int32_t level_ = 1;
    int32_t expNextLevel_ = 0;
    int32_t usingTankId_ = 1;

    static std::unique_ptr<PlayerData> instance;
};

} // namespace Tankorb
