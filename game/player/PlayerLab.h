// The laboratory: the player's battle skills ("labs"). Lab 1, the hole skill, is owned from the
// start; lab 2 (ID_ROBOT) is the robot skill; the configuration may list more. A locked lab is
// activated by paying energy bottles, earned from the lab task book (PlayerLabTask) that runs
// while the lab is being activated.
//
// One instance, made on first use of inst(): one Info per configured lab in table order, then
// the saved values; if an activation is under way its task book is restored. Storage goes
// through GameData (prefix "TANKORB_"): "lab_usingId", "lab_usingId_AD", "lab_doingId",
// "lab_energyBottles", "lab_isLock" + id, and "labAutoShowHelp" + id (the task screen's help
// shown once). Every change that matters is written at once.
#pragma once

#include "game/config/DOLab.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tankorb {

class PlayerLab {
public:
    static constexpr int NEED_LEVEL = 5; // user level that opens the laboratory button
    static constexpr int ID_ROBOT = 2;

    struct Info {
        int id = 0;
        // The configuration row; owned by DataConfig, valid until its reset.
        const DOLab* lab = nullptr;
        bool isLocked = true; // false from the start for lab 1
    };

    PlayerLab(const PlayerLab&) = delete;
    PlayerLab& operator=(const PlayerLab&) = delete;

    // The instance, made and read on first use; the reference lives until the reset between
    // tests. Loads the configuration tables if they are not loaded yet.
    [[nodiscard]] static PlayerLab& inst();
    // GetInfo(ID_ROBOT).
    [[nodiscard]] static Info* Robot();

    std::vector<Info> infos; // one per configured lab, in table order

    // The Info of lab `id`, nullptr when it is not configured. Valid for the model's lifetime.
    [[nodiscard]] Info* GetInfo(int id);

    [[nodiscard]] int usingId() const { return usingId_; }
    // Stores without saving or announcing; SetUsingId is the checked form.
    void set_usingId(int value) { usingId_ = value; }
    [[nodiscard]] int usingId_AD() const { return usingId_AD_; }
    // A value <= 0 or above the number of labs stores -1. Saves, sends "LAB_USING_UPDATED".
    void set_usingId_AD(int value);
    // usingId_AD = -1, saves, sends "LAB_USING_UPDATED".
    void ClearUsingId_AD();
    [[nodiscard]] int doingId() const { return doingId_; }
    // Raw setter: no save, no task book change.
    void set_doingId(int value) { doingId_ = value; }
    [[nodiscard]] int energyBottles() const { return energyBottles_; }
    // Saves, sends "PLAYER_ENERGY_BOTTLES_UPDATED".
    void set_energyBottles(int value);

    // Puts an unlocked, configured lab in use: saves, sends "LAB_USING_UPDATED". Otherwise ignored.
    void SetUsingId(int id);
    // Starts activating a locked, configured lab (otherwise ignored). For the lab already being
    // activated only the task book is restored from storage; for another, a fresh book starts,
    // then save and "LAB_USING_UPDATED".
    void SetDoingId(int id);
    // Unlocks lab `id`, ends the task book, puts the lab in use, clears doingId, saves, then
    // sends "LAB_ACTIVATED" and "LAB_USING_UPDATED". The caller takes the bottles
    // (ActivateDoing does both).
    void ActivateId(int id);
    // The task screen's activate button: when a lab is being activated and energyBottles reach
    // its unlock_need, ActivateId(doingId) and pay unlock_need bottles. False when nothing was done.
    bool ActivateDoing();

    // Whether the task screen of lab `id` has shown its help once.
    [[nodiscard]] bool GetAutoShowHelp(int id) const;
    void SetAutoShowHelp(int id);

    void saveData();
    void readData();

    // Forgets the instance; the next inst() builds and reads it again (tests, through
    // engine::StaticState). The task book is left as it is.
    static void Reset();

private:
    PlayerLab();

    int usingId_ = 1;
    int usingId_AD_ = -1; // lab granted by a video for the next normal-mode battle
    int doingId_ = 0;     // lab being activated, 0 for none
    int energyBottles_ = 0;

    static inline std::unique_ptr<PlayerLab> instance;
};

} // namespace Tankorb
