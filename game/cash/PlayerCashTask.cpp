/*
 * Tracks the progress and claimed flags of the cash tasks and pays a finished one into
 * PlayerCashPoint. The Do... methods raise counters in `stats` and save, while the measures of the
 * remaining task types are read from CashTaskStatsData and PlayerData when asked for. A raised
 * counter does not touch the entries in `taskInfos`: RefreshTaskAmount has to run before an entry
 * shows the new progress and GetReward can find it Done. Saving writes the counters and the
 * claimed flags, and readData works out the progress again from them.
 */
#include "game/cash/PlayerCashTask.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/util/Json.h"
#include "game/cash/CashTaskGotsData.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/store/GameData.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Tankorb {

std::unique_ptr<PlayerCashTask> PlayerCashTask::instance;

namespace {
// Drops the instance on a static-state reset, so the next inst() reads the stored keys afresh.
engine::StaticState::Registrar resetCashTask{[] { PlayerCashTask::Destroy(); }};

// Keys through GameData (stored with the "TANKORB_" prefix).
constexpr std::string_view KEY_STATS = "cash_task_stats";
constexpr std::string_view KEY_RECORDS = "cash_task_records";

// The stored JSON text under `key`; a damaged text is logged (with its position) and read as {}.
nlohmann::json readStoredJson(std::string_view key) {
    const std::string text = GameData::GetString(key, "{}");
    engine::JsonParse parsed = engine::parseJson(text, key);
    if (!parsed.value) {
        engine::log(parsed.error);
        return nlohmann::json::object();
    }
    return std::move(*parsed.value);
}

// How many of the three unlock conditions of an ammunition kind the player meets.
int ammoConditionsMet(int ammoId) {
    const DOPaoDan* ammo = DataConfig::GetPaoDan(ammoId);
    if (ammo == nullptr)
        return 0;
    const PlayerData& player = PlayerData::me();
    int met = 0;
    if (player.unlockTankId >= ammo->unlock_need_tankLevel)
        ++met;
    if (!player.diamond.LitterThan(uint64_t{ammo->unlock_need_diamond}))
        ++met;
    if (player.finishChapter >= ammo->unlock_need_chapter)
        ++met;
    return met;
}
} // namespace

PlayerCashTask::~PlayerCashTask() = default;

PlayerCashTask& PlayerCashTask::inst() {
    if (!instance) {
        // The tables must be there before readData, which looks up each task by id and takes the
        // task count from them. A failed load is logged and does not stop the instance from being
        // made.
        if (!DataConfig::isLoaded()) {
            if (auto error = DataConfig::LoadConfigs())
                engine::log(error->message);
        }
        instance.reset(new PlayerCashTask());
        instance->readData();
    }
    return *instance;
}

void PlayerCashTask::Destroy() {
    instance.reset();
}

// --- counters ---

void PlayerCashTask::addCount(int32_t& counter) {
    ++counter;
    saveData();
}

namespace {
// The listeners are free functions that ask for inst() on each event, so they hold no pointer to
// an instance that Destroy() has dropped.
void countSignIn() {
    PlayerCashTask::inst().DoSign();
}
void countTiaoZhanRun() {
    PlayerCashTask::inst().DoStageTZ();
}
} // namespace

void PlayerCashTask::ListenToPlayerModels() {
    EventManager& events = EventManager::GetInstance();
    events.AddEventListener(GameEvents::PLAYER_SIGNED_IN, EventListener::Of<&countSignIn>());
    events.AddEventListener(GameEvents::TIAOZHAN_RUN_END, EventListener::Of<&countTiaoZhanRun>());
}

void PlayerCashTask::DoSign() {
    addCount(stats.sign);
}

void PlayerCashTask::DoStageTZ() {
    addCount(stats.stage_tz);
}

void PlayerCashTask::DoSkillHole() {
    addCount(stats.skill_hole);
}

void PlayerCashTask::DoAirDrop() {
    addCount(stats.airdrop);
}

void PlayerCashTask::DoBufferZengyi() {
    addCount(stats.buffer_zengyi);
}

void PlayerCashTask::DoChoujiang() {
    addCount(stats.choujiang);
}

// --- progress ---

int PlayerCashTask::GetTaskProgress(const CashTaskInfo& info) const {
    const std::string& type = info.task.judge_type;
    if (type == "sign")
        return stats.sign;
    if (type == "stage_tz")
        return stats.stage_tz;
    if (type == "skill_hole")
        return stats.skill_hole;
    if (type == "airdrop")
        return stats.airdrop;
    if (type == "buffer_zengyi")
        return stats.buffer_zengyi;
    if (type == "choujiang")
        return stats.choujiang;
    if (type == "user_level")
        return CashTaskStatsData::user_level();
    // Both types share one measure; they differ only in the target their task sets.
    if (type == "stage" || type == "unlock_trip")
        return CashTaskStatsData::stage();
    if (type == "unlock_tank")
        return CashTaskStatsData::unlock_tank();
    if (type == "stage_endless")
        return CashTaskStatsData::stage_endless();
    // Task 19, for example, maps to ammunition 3, and its progress is the number of that kind's
    // conditions met now. It can fall again if the player's diamonds drop.
    if (type == "unlock_ammo")
        return ammoConditionsMet(GetUnlockAmmoId(info));
    return 0;
}

// Changes only the entry passed in, which need not be in `taskInfos` yet: readData fills a local
// one before adding it.
void PlayerCashTask::setTaskAmount(CashTaskInfo& info, bool isGot) const {
    info.amount = isGot ? CashTaskInfo::CLAIMED : GetTaskProgress(info);
}

void PlayerCashTask::RefreshTaskAmount() {
    // The claimed state is read from the old amount before that amount is overwritten; without it
    // a claimed task would get its plain progress back and could be paid again. Nothing is saved
    // here.
    for (CashTaskInfo& info : taskInfos)
        setTaskAmount(info, info.state() == CashTaskState::GotReward);
}

// The pointer leads into `taskInfos`, so it is good only until the list is rebuilt by readData or
// otherwise grows or is reordered.
CashTaskInfo* PlayerCashTask::GetTaskInfo(int taskId) {
    for (CashTaskInfo& info : taskInfos) {
        if (info.task.task_id == taskId)
            return &info;
    }
    return nullptr;
}

bool PlayerCashTask::GetReward(const CashTaskInfo& info) {
    CashTaskInfo* own = GetTaskInfo(info.task.task_id);
    // The model's own entry decides, so a stale copy held by a window cannot claim twice.
    if (own == nullptr || own->state() != CashTaskState::Done)
        return false;
    // Copied out first, so `own` is no longer needed once the credit starts running listeners.
    const float reward = own->task.reward_cash;
    // Marked and saved before the credit: a listener of the balance event that throws must not
    // leave the task claimable a second time.
    own->amount = CashTaskInfo::CLAIMED;
    saveData();
    PlayerCashPoint::inst().AddCashByTask(reward);
    return true;
}

int PlayerCashTask::GetUnlockAmmoId(const CashTaskInfo& info) {
    switch (info.task.task_id) {
    case 16:
        return 2;
    case 19:
        return 3;
    case 27:
        return 4;
    default:
        return 5;
    }
}

int PlayerCashTask::GetUnlockTripId(const CashTaskInfo& info) {
    switch (info.task.task_id) {
    case 7:
        return 2;
    case 15:
        return 3;
    case 17:
        return 4;
    default:
        return 5;
    }
}

// --- persistence ---

void PlayerCashTask::saveData() {
    CashTaskGotsData records;
    const int taskCount = static_cast<int>(DataConfig::cashTasks().size());
    // Goes by task id and not by list position, because readData takes flag i as task i + 1. With
    // three tasks of which 1 and 3 are claimed, the flags are true, false, true. An id without an
    // entry still adds a false, which keeps the later flags in place.
    for (int id = 1; id <= taskCount; ++id) {
        const CashTaskInfo* info = GetTaskInfo(id);
        records.gots.push_back(info != nullptr && info->state() == CashTaskState::GotReward);
    }
    GameData::SetString(KEY_RECORDS, records.ToJson().dump());
    GameData::SetString(KEY_STATS, stats.ToJson().dump());
}

void PlayerCashTask::readData() {
    // The counters come first, since setTaskAmount below computes the progress of unclaimed tasks
    // from them.
    stats = CashTaskStatsData::FromJson(readStoredJson(KEY_STATS));
    const CashTaskGotsData records = CashTaskGotsData::FromJson(readStoredJson(KEY_RECORDS));

    taskInfos.clear();
    // The stored flags, task ids from 1, up to the first id the configuration no longer has.
    for (std::size_t i = 0; i < records.gots.size(); ++i) {
        const DOCashTask* task = DataConfig::GetCashTask(static_cast<int>(i) + 1);
        if (task == nullptr)
            break;
        CashTaskInfo info(*task, 0);
        setTaskAmount(info, records.gots[i]);
        taskInfos.push_back(info);
    }
    // Tasks added to the configuration since the save start at 0 until the next refresh.
    const int taskCount = static_cast<int>(DataConfig::cashTasks().size());
    // With 5 stored flags and 8 configured tasks, ids 1 to 5 are skipped here and 6 to 8 are added
    // unclaimed. With no stored flags, this loop builds the whole list.
    for (int id = 1; id <= taskCount; ++id) {
        if (GetTaskInfo(id) != nullptr)
            continue;
        if (const DOCashTask* task = DataConfig::GetCashTask(id))
            taskInfos.emplace_back(*task, 0);
    }
    std::sort(taskInfos.begin(), taskInfos.end());
}

} // namespace Tankorb
