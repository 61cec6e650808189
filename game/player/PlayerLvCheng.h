// The player's fortresses ("lü cheng"): the scenery of the battle scene, whose id is also the id
// of the battle scene loaded. A fortress unlocks by itself when the finished chapters reach its
// unlock_level (nothing is stored for it); the player picks one, lets the game pick a random
// unlocked one for each battle, or borrows a locked one for the next battle by a video.
//
// One instance, made on first use of inst(): one Info per fortress 1..LV_CHENG_COUNT, then the
// saved values. Storage goes through GameData (prefix "TANKORB_"): "lvCheng_isRandom",
// "lvCheng_usingId", "lvCheng_usingId_AD" and "lvCheng_haveGiveTip_" + id. Every change writes
// all of them at once.
#pragma once

#include "game/config/DOLvCheng.h"

#include <memory>
#include <vector>

namespace Tankorb {

class PlayerLvCheng {
public:
    static constexpr int ID_COASTAL_ISLAND = 5; // lab task "unlockCoastalIsland"

    struct Info {
        int id = 0;
        // The configuration row; owned by DataConfig, valid until its reset. Null only when the
        // table's ids are not contiguous.
        const DOLvCheng* lvCheng = nullptr;
        // The player was shown the new-fortress window (true from the start for fortress 1).
        bool haveGiveTip = false;
        // Computed from PlayerData::finishChapter, never stored: fortress 1 is always unlocked,
        // another one while the finished chapters are below its unlock_level (or it has no row).
        [[nodiscard]] bool isLocked() const;
    };

    PlayerLvCheng(const PlayerLvCheng&) = delete;
    PlayerLvCheng& operator=(const PlayerLvCheng&) = delete;

    // The instance, made and read on first use (the configuration tables are loaded if they are
    // not yet). The reference lives until the reset between tests.
    [[nodiscard]] static PlayerLvCheng& inst();
    // Forgets the instance; the next inst() builds and reads it again (registered with
    // engine::StaticState for the reset between tests).
    static void Destroy();

    std::vector<Info> infos; // one per fortress, in id order

    [[nodiscard]] bool isRandom() const { return isRandom_; }
    // Saves.
    void set_isRandom(bool value);
    [[nodiscard]] int usingId() const { return usingId_; }
    // Saves.
    void set_usingId(int value);
    [[nodiscard]] int usingId_AD() const { return usingId_AD_; }
    // A value <= 0 or above the number of fortresses stores -1. Saves.
    void set_usingId_AD(int value);
    // usingId_AD = -1, saves. The battle controller calls it when a battle starts.
    void ClearUsingId_AD();

    // The Info of fortress `id`, nullptr when there is none. Valid for the model's lifetime.
    [[nodiscard]] Info* GetInfo(int id);
    // The first fortress in id order that is unlocked and was not announced yet; nullptr if none.
    [[nodiscard]] Info* GetTipUnlock();
    // Marks fortress `id` announced and saves; for ID_COASTAL_ISLAND reports
    // "unlockCoastalIsland" to the lab task book. Unknown ids are ignored.
    void DoGiveTip(int id);
    // Ids in id order.
    [[nodiscard]] std::vector<int> GetAllUnlock() const;
    [[nodiscard]] std::vector<int> GetAllLocked() const;

    // The fortress window's use button: for a fortress within the table, usingId_AD = -1,
    // usingId = id and isRandom = false, saved once. False, with nothing changed, otherwise.
    bool Choose(int id);
    // The fortress (and battle scene id) of the next battle: a uniformly random unlocked one
    // (engine random source) while isRandom, else the larger of usingId and usingId_AD. Clears
    // nothing: the battle controller clears the grant when the battle starts.
    [[nodiscard]] int PickBattleId() const;

    void saveData();
    void readData();

private:
    PlayerLvCheng();

    [[nodiscard]] const Info* findInfo(int id) const;

    bool isRandom_ = false;
    int usingId_ = 1;
    int usingId_AD_ = -1; // fortress lent by a video for the next battle

    static std::unique_ptr<PlayerLvCheng> instance;
};

} // namespace Tankorb
