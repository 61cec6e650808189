// The lab task book: while a lab is being activated it counts twenty kinds of play events
// (glass broken, bombs set off, levels reached, diamonds earned...) against the targets of the
// lab-task table, and each finished task pays energy bottles (and, with the cash layer on, cash
// points). Only one book exists at a time, `doing()`, present only while PlayerLab::doingId() > 0;
// every report goes to that book and is ignored when there is none.
//
// Storage goes through GameData (prefix "TANKORB_"): per key "task_" + key (the amount as decimal
// text of an unsigned 64-bit number) and "taskState_" + key (the state's name). Every change is
// written at once.
#pragma once

#include "game/player/LargeNum.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Tankorb {

class PlayerLabTask {
public:
    // A state never goes back: DONE and GOT_AWARD stay whatever the amount does.
    enum class State : int {
        DOING = 0,     // counting
        DONE = 1,      // target reached, reward not taken
        GOT_AWARD = 2, // reward taken
    };

    static constexpr std::string_view CHALLENGE = "finishChallenge";
    static constexpr std::string_view BREAK_GLASS = "breakGlass";
    static constexpr std::string_view WOOD = "shootWood";
    static constexpr std::string_view WALL = "shootWall";
    static constexpr std::string_view BOMB_TNT = "bombTNT";
    static constexpr std::string_view AMMO_TANDEM = "unlockTandem";
    static constexpr std::string_view TANK_LEVEL = "unlockTankLevel";
    static constexpr std::string_view LVCHENG_COASTAL_ISLAND = "unlockCoastalIsland";
    static constexpr std::string_view SIGN_IN = "finishSignIn";
    static constexpr std::string_view GET_DIAMONDS = "getDiamonds";
    static constexpr std::string_view GET_GOLDS = "getGolds";
    static constexpr std::string_view USE_HOLE = "useHole";
    static constexpr std::string_view GULI_PERFECT = "finishGuliPerfect";
    static constexpr std::string_view GULI_EXCELLENT = "finishGuliExcellent";
    static constexpr std::string_view GULI_SKILLED = "finishGuliSkilled";
    static constexpr std::string_view GULI_WONDERFUL = "finishGuliWonderful";
    static constexpr std::string_view GULI_GOOD = "finishGuliGood";
    static constexpr std::string_view USER_LEVEL = "getUserLevel";
    static constexpr std::string_view WHEEL = "finishWheel";
    static constexpr std::string_view OFFLINE_INCOME = "getOfflineIncome";

    // The twenty task keys, in the order the task list shows them.
    static constexpr std::array<std::string_view, 20> keys{
        CHALLENGE,    BREAK_GLASS,    WOOD,         WALL,
        BOMB_TNT,     AMMO_TANDEM,    TANK_LEVEL,   LVCHENG_COASTAL_ISLAND,
        SIGN_IN,      GET_DIAMONDS,   GET_GOLDS,    USE_HOLE,
        GULI_PERFECT, GULI_EXCELLENT, GULI_SKILLED, GULI_WONDERFUL,
        GULI_GOOD,    USER_LEVEL,     WHEEL,        OFFLINE_INCOME};

    // Reads the book from storage: for every key the amount ("0" when missing or unparseable)
    // and the state (DOING when missing or not a state name).
    PlayerLabTask();
    PlayerLabTask(const PlayerLabTask&) = delete;
    PlayerLabTask& operator=(const PlayerLabTask&) = delete;

    // Amount and state per task key; always holds all twenty keys.
    std::map<std::string, uint64_t, std::less<>> infos;
    std::map<std::string, State, std::less<>> states;

    // The active book, nullptr when no lab is being activated. The pointer stays valid until
    // the next set_doing / Restore / Start / Finish (or the reset between tests).
    [[nodiscard]] static PlayerLabTask* doing();
    static void set_doing(std::unique_ptr<PlayerLabTask> book);
    // A new book read from storage.
    static void Restore();
    // A new book started from zero (Init).
    static void Start();
    // No book.
    static void Finish();

    // 0 and DOING for an empty key or one not in the book.
    [[nodiscard]] uint64_t GetAmount(std::string_view key) const;
    [[nodiscard]] State GetState(std::string_view key) const;
    // Stores the amount, moves a DOING task to DONE when a configured target is reached, and
    // writes both keys. An empty key is ignored; a negative int is taken as 0.
    void SetAmount(std::string_view key, int32_t val);
    void SetAmount(std::string_view key, uint64_t val);

    // Report a play event to the active book; nothing without a book or with an empty key.
    // "getUserLevel", "unlockTankLevel", "unlockTandem" and "unlockCoastalIsland" are set from
    // the player's state whatever `val` is; any other key adds `val` (a negative val adds
    // nothing; the sum stops at the largest 64-bit value). The amount is then clamped to the
    // task's target.
    static void AddAmount(std::string_view key, int64_t val);
    static void AddAmount_Big(std::string_view key, uint64_t val);
    // Large-number reports count only for "getGolds" (up to its target); other keys get only
    // the clamp, so PlayerData::AddDiamond(const LargeNum&) adds nothing to "getDiamonds".
    static void AddAmount_Big(std::string_view key, const LargeNum& val);

    // Takes the reward of a finished task: only with a book, a known key and state DONE. Pays
    // the task's bottles into PlayerLab::energyBottles, opens the lab-task cash window when the
    // cash layer is on and the task has cash points, and marks the task GOT_AWARD.
    static void GetAward(std::string_view key);

    [[nodiscard]] static std::string dataKey(std::string_view key) { return "task_" + std::string(key); }
    [[nodiscard]] static std::string stateKey(std::string_view key) {
        return "taskState_" + std::string(key);
    }

    // Name stored for a state ("DOING", "DONE", "GOT_AWARD"); parse gives DOING for anything else.
    [[nodiscard]] static std::string_view StateName(State state);
    [[nodiscard]] static State ParseState(std::string_view name);

    // Hooks filled by the cash layer, which sits above this model; both are wiring, not state,
    // so the reset between tests leaves them as they are (a test that sets one restores it).
    //
    // Whether the cash layer is on (PlayerCashPoint.isEnabled). Unset means off.
    static inline std::function<bool()> isCashLayerEnabled;
    // Opens the lab-task red-packet window paying `cashPoint` cash points. Called from GetAward
    // after the bottles are paid; unset means no window (the bottles are paid regardless).
    static inline std::function<void(int cashPoint)> openLabTaskCashWindow;

private:
    // Clears every key to 0/DOING, then sets the four keys that follow the player's state.
    void Init();
    // The amount a state-following key must hold now; only valid for those four keys.
    [[nodiscard]] static bool isStateKey(std::string_view key);
    [[nodiscard]] static uint64_t stateAmount(std::string_view key);
    // dealAmount: an amount above a configured target is set back to the target.
    void clampToTarget(std::string_view key);

    static inline std::unique_ptr<PlayerLabTask> doing_;
};

} // namespace Tankorb
