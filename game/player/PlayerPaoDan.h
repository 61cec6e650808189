// The player's ammunition kinds ("pao dan", shells): which kinds are unlocked, which one is in
// use, the kind lent for the next normal-mode battle by a video, and whether the player was told
// once that a kind can now be unlocked. Kind 1 is free; the others are bought with diamonds once
// the player has finished enough chapters and unlocked a good enough tank.
//
// One instance, made on first use of inst(): one Info per kind 1..AMMO_COUNT, then the saved
// values. Storage goes through GameData (prefix "TANKORB_"): "paodan_usingPaoDanId",
// "paodan_usingPaoDanId_AD", "paodan_haveGiveTip_" + id and "paodan_isLocked_" + id. Every
// change writes all of them at once.
#pragma once

#include "game/config/DOPaoDan.h"

#include <memory>
#include <optional>
#include <vector>

namespace Tankorb {

class PlayerPaoDan {
public:
    static constexpr int ID_TANDEM = 5; // the tandem shell (lab task "unlockTandem")

    struct Info {
        int id = 0;
        // The configuration row; owned by DataConfig, valid until its reset. Null only when the
        // table's ids are not contiguous.
        const DOPaoDan* paoDan = nullptr;
        bool haveGiveTip = false; // the player was told once that this kind can be unlocked
        bool isLocked = true;     // kind 1 is never locked
    };

    // The state controller index of a kind in the tanks window's ammunition tab.
    enum class State : int {
        Unlocked = 0,
        Using = 1,
        CanUnlock = 2,    // locked, every unlock condition met
        CannotUnlock = 3, // locked, some condition not met yet
    };

    PlayerPaoDan(const PlayerPaoDan&) = delete;
    PlayerPaoDan& operator=(const PlayerPaoDan&) = delete;

    // The instance, made and read on first use (the configuration tables are loaded if they are
    // not yet). The reference lives until the reset between tests.
    [[nodiscard]] static PlayerPaoDan& inst();
    // Forgets the instance; the next inst() builds and reads it again (registered with
    // engine::StaticState for the reset between tests).
    static void Destroy();

    std::vector<Info> infos; // one per kind, in id order

    [[nodiscard]] int usingPaoDanId() const { return usingPaoDanId_; }
    // Saves.
    void set_usingPaoDanId(int value);
    [[nodiscard]] int usingPaoDanId_AD() const { return usingPaoDanId_AD_; }
    // A value <= 0 or above the number of kinds stores -1. Saves.
    void set_usingPaoDanId_AD(int value);
    // usingPaoDanId_AD = -1, saves.
    void ClearPaoDan_AD();

    // The Info of kind `id`, nullptr when there is none. Valid for the model's lifetime.
    [[nodiscard]] Info* GetInfo(int id);
    // Finished chapters, diamond balance and unlocked tank all reach the kind's needs
    // (PlayerData). Whether the kind is still locked is not looked at.
    [[nodiscard]] bool IsCanUnlock(const Info& info) const;
    // The first kind in id order that is locked, has had no tip yet and IsCanUnlock; nullptr
    // when none.
    [[nodiscard]] Info* GetTipCanUnlock();
    // Marks the tip of kind `id` given and saves (unknown ids are ignored).
    void DoGiveTip(int id);
    // Unlocks kind `id` and saves; for ID_TANDEM reports "unlockTandem" to the lab task book.
    // Takes no diamonds (UnlockWithDiamonds does). Unknown ids are ignored.
    void DoUnlock(int id);
    // Ids of the locked kinds, in id order.
    [[nodiscard]] std::vector<int> GetAllLocked() const;

    // The kind shown as in use: usingPaoDanId_AD when positive, else usingPaoDanId.
    [[nodiscard]] int GetShownUsingId() const;
    // The tanks window's state of kind `id` (in use first, then locked with or without the
    // conditions met, else unlocked); nullopt for an unknown id.
    [[nodiscard]] std::optional<State> GetState(int id) const;
    // The unlock button: for a kind in state CanUnlock, DoUnlock, pay its unlock_need_diamond
    // (PlayerData::DelDiamond), clear the grant and put the kind in use. False, with nothing
    // changed, for any other kind.
    bool UnlockWithDiamonds(int id);
    // The use button: for an unlocked kind within 1..AMMO_COUNT, clear the grant and put it in
    // use. False, with nothing changed, otherwise.
    bool Choose(int id);
    // The shell kind of a battle that is starting. Normal mode: the larger of the grant and the
    // owned kind, and the grant is cleared; other modes: the owned kind, the grant kept for the
    // next normal battle.
    int TakeBattlePaoDanId(bool normalMode);

    void saveData();
    void readData();

private:
    PlayerPaoDan();

    [[nodiscard]] const Info* findInfo(int id) const;

    int usingPaoDanId_ = 1;
    int usingPaoDanId_AD_ = -1; // kind lent by a video for the next normal-mode battle

    static std::unique_ptr<PlayerPaoDan> instance;
};

} // namespace Tankorb
