// The cash tasks: one-off goals (sign-ins, cleared chapters, challenge runs, an ammunition
// unlocked, ...) that each pay a fixed cash reward into PlayerCashPoint once their progress
// reaches the target. Keeps the per-task progress and claimed flags and counts the events that
// no other model counts.
//
// One instance for the process, made on first use of inst(); it reads its keys at once and writes
// them on every change through GameData: "cash_task_stats" (the six counters as a JSON object)
// and "cash_task_records" ({"gots": [...]}, the claimed flags of task ids 1..N). The configured
// tasks are numbered 1..N without gaps.
#pragma once

#include "game/cash/CashTaskInfo.h"
#include "game/cash/CashTaskStatsData.h"

#include <memory>
#include <vector>

namespace Tankorb {

class PlayerCashTask {
public:
    PlayerCashTask(const PlayerCashTask&) = delete;
    PlayerCashTask& operator=(const PlayerCashTask&) = delete;
    ~PlayerCashTask();

    // The instance; the first call loads the configuration tables if needed and reads the saved
    // state. Needs an engine. The reference stays valid until Destroy() (or the reset between
    // tests).
    [[nodiscard]] static PlayerCashTask& inst();
    static void Destroy();

    // Counts the player models' announcements: "PLAYER_SIGNED_IN" as DoSign, "TIAOZHAN_RUN_END"
    // as DoStageTZ. Called once at start-up (again after the reset between tests); a second call
    // changes nothing.
    static void ListenToPlayerModels();

    // One more of a counted event, then save. DoSign: a daily sign-in (PlayerSignIn); DoStageTZ:
    // a finished challenge run (PlayerModeTiaoZhan); DoSkillHole: a shot with the hole skill (the
    // battle). The other three counters have no event in the game.
    void DoSign();
    void DoStageTZ();
    void DoSkillHole();
    void DoAirDrop();
    void DoBufferZengyi();
    void DoChoujiang();

    // Recomputes every task's progress from its measure; claimed tasks stay claimed.
    void RefreshTaskAmount();

    // Claims the task of `info`'s task id when the model's entry for it is Done: marks it
    // claimed, saves, and credits its reward_cash through PlayerCashPoint::AddCashByTask. True
    // when it was claimed; any other state changes nothing. `info` may be a copy held by a
    // window: only the model's entry is changed.
    bool GetReward(const CashTaskInfo& info);

    // The ammunition a task's "unlock_ammo" measure and "go" button refer to: 2 for task 16, 3
    // for 19, 4 for 27, else 5.
    [[nodiscard]] static int GetUnlockAmmoId(const CashTaskInfo& info);
    // The fortress of a task's "go" button: 2 for task 7, 3 for 15, 4 for 17, else 5.
    [[nodiscard]] static int GetUnlockTripId(const CashTaskInfo& info);

    // The progress of `info`'s measure now (see judge types in the .cpp); 0 for an unknown type.
    [[nodiscard]] int GetTaskProgress(const CashTaskInfo& info) const;
    // amount = CLAIMED when isGot, else the measure's progress.
    void setTaskAmount(CashTaskInfo& info, bool isGot) const;

    // The entry of task id `taskId`, or nullptr.
    [[nodiscard]] CashTaskInfo* GetTaskInfo(int taskId);

    void saveData();
    void readData();

    std::vector<CashTaskInfo> taskInfos; // sorted by task id
    CashTaskStatsData stats;

private:
    PlayerCashTask() = default;
    void addCount(int32_t& counter);

    static std::unique_ptr<PlayerCashTask> instance;
};

} // namespace Tankorb
