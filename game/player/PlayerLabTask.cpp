/*
 * Counts play events for the lab being activated and stores each task's amount and state as it
 * changes. A report enters through AddAmount or AddAmount_Big, goes to the book held in doing_,
 * passes through SetAmount, which decides whether the task is done, and ends in clampToTarget.
 * GetAward then turns a finished task into bottles in PlayerLab. Start, Restore and Finish replace
 * or drop the book, so a pointer from doing() must not be kept across them.
 */
#include "game/player/PlayerLabTask.h"

#include "engine/core/StaticState.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerPaoDan.h"
#include "game/store/GameData.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Tankorb {

namespace {
engine::StaticState::Registrar resetLabTask{[] { PlayerLabTask::Finish(); }};

constexpr uint64_t U64_MAX = std::numeric_limits<uint64_t>::max();

bool isTaskKey(std::string_view key) {
    return std::find(PlayerLabTask::keys.begin(), PlayerLabTask::keys.end(), key) !=
           PlayerLabTask::keys.end();
}

// The whole text as a decimal unsigned 64-bit number; 0 for anything else (empty, signs,
// spaces, trailing characters, overflow).
uint64_t parseAmount(std::string_view text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return 0;
    return value;
}

// A large number as an unsigned 64-bit integer, the largest one when it does not fit.
uint64_t toU64Saturated(const LargeNum& value) {
    // Checked first so that the loop below cannot overflow.
    if (value.LargerThan(U64_MAX))
        return U64_MAX;
    // Each unit holds three decimal digits, the highest index being the most significant. With
    // nums[1] = 1 and nums[0] = 234 the loop gives 1 * 1000 + 234 = 1234.
    uint64_t result = 0;
    for (int i = LargeNum::UNIT_COUNT - 1; i >= 0; --i)
        result = result * 1000 + static_cast<uint64_t>(value.nums[static_cast<size_t>(i)]);
    return result;
}

uint64_t addSaturated(uint64_t a, uint64_t b) {
    // Compares with the room left instead of adding first, because an unsigned sum would wrap. If
    // a is 2 below the maximum and b is 5, then 5 > 2 and the maximum is returned.
    return b > U64_MAX - a ? U64_MAX : a + b;
}
} // namespace

PlayerLabTask::PlayerLabTask() {
    for (std::string_view key : keys) {
        infos.insert_or_assign(std::string(key), parseAmount(GameData::GetString(dataKey(key), "0")));
        // The state is taken as stored and not worked out from the amount, so a reward already
        // taken stays taken after a restart.
        states.insert_or_assign(std::string(key), ParseState(GameData::GetString(stateKey(key))));
    }
}

PlayerLabTask* PlayerLabTask::doing() {
    return doing_.get();
}

void PlayerLabTask::set_doing(std::unique_ptr<PlayerLabTask> book) {
    doing_ = std::move(book);
}

void PlayerLabTask::Restore() {
    set_doing(std::make_unique<PlayerLabTask>());
}

void PlayerLabTask::Start() {
    // The new book reads whatever an earlier activation left and then clears it.
    auto book = std::make_unique<PlayerLabTask>();
    // Works on the book directly, before it becomes the active one, so doing() does not return a
    // half-cleared book.
    book->Init();
    set_doing(std::move(book));
}

void PlayerLabTask::Finish() {
    doing_.reset();
}

void PlayerLabTask::Init() {
    for (std::string_view key : keys) {
        infos.insert_or_assign(std::string(key), 0);
        // The reset to DOING must precede the SetAmount calls below, since SetAmount leaves DONE
        // and GOT_AWARD untouched and an old state would survive into the new activation.
        states.insert_or_assign(std::string(key), State::DOING);
        GameData::SetString(dataKey(key), "0");
        GameData::SetString(stateKey(key), StateName(State::DOING));
    }
    // The tasks that follow the player's state start from it, so they may be done at once.
    for (std::string_view key : {USER_LEVEL, AMMO_TANDEM, LVCHENG_COASTAL_ISLAND, TANK_LEVEL})
        SetAmount(key, stateAmount(key));
}

uint64_t PlayerLabTask::GetAmount(std::string_view key) const {
    auto it = infos.find(key);
    return it == infos.end() ? 0 : it->second;
}

PlayerLabTask::State PlayerLabTask::GetState(std::string_view key) const {
    auto it = states.find(key);
    return it == states.end() ? State::DOING : it->second;
}

void PlayerLabTask::SetAmount(std::string_view key, int32_t val) {
    // The clamp comes before the cast, because -1 cast to an unsigned 64-bit number would be the
    // largest value and finish the task.
    SetAmount(key, static_cast<uint64_t>(std::max(val, 0)));
}

void PlayerLabTask::SetAmount(std::string_view key, uint64_t val) {
    // Only the twenty keys are stored: the book is read back from exactly those.
    if (key.empty() || !isTaskKey(key))
        return;
    State state = GetState(key);
    // Only a DOING task is compared with its target. With a target of 10, an amount of 9 stays
    // DOING and 12 becomes DONE. A key without a table row has no target and stays DOING.
    if (state == State::DOING) {
        if (const DOLabTask* task = DataConfig::GetTask(key); task && val >= task->amount)
            state = State::DONE;
    }
    infos.insert_or_assign(std::string(key), val);
    states.insert_or_assign(std::string(key), state);
    GameData::SetString(dataKey(key), std::to_string(val));
    GameData::SetString(stateKey(key), StateName(state));
}

void PlayerLabTask::AddAmount(std::string_view key, int64_t val) {
    // Nothing reports a loss; a negative value must not wrap into a huge count.
    AddAmount_Big(key, static_cast<uint64_t>(std::max<int64_t>(val, 0)));
}

void PlayerLabTask::AddAmount_Big(std::string_view key, uint64_t val) {
    PlayerLabTask* book = doing();
    if (!book || key.empty())
        return;
    // For state-following keys the current player state replaces the old amount, so reporting the
    // same unlock twice does not count it twice.
    const uint64_t amount = isStateKey(key) ? stateAmount(key) : addSaturated(book->GetAmount(key), val);
    // The unclamped sum is stored first and then cut. With a target of 10, an amount of 8 and a
    // report of 5, 13 marks the task DONE, then the clamp stores 10 and the state stays DONE.
    book->SetAmount(key, amount);
    book->clampToTarget(key);
}

void PlayerLabTask::AddAmount_Big(std::string_view key, const LargeNum& val) {
    PlayerLabTask* book = doing();
    if (!book || key.empty())
        return;
    if (key == GET_GOLDS) {
        const uint64_t current = book->GetAmount(key);
        if (const DOLabTask* task = DataConfig::GetTask(key)) {
            // A report that alone reaches the target stores the target without conversion. With a
            // target of 1000 and a current amount of 400, a report of 300 gives 700 and one of
            // 5000 gives 1000.
            const bool below = val.LitterThan(task->amount);
            book->SetAmount(key, below ? addSaturated(current, toU64Saturated(val)) : task->amount);
        } else {
            // No target to compare with: count the value as it is.
            book->SetAmount(key, addSaturated(current, toU64Saturated(val)));
        }
    }
    book->clampToTarget(key);
}

void PlayerLabTask::GetAward(std::string_view key) {
    PlayerLabTask* book = doing();
    if (!book || !isTaskKey(key) || book->GetState(key) != State::DONE)
        return;
    // Marked first, so that a listener of the bottle event that asks again is not paid twice.
    book->states.insert_or_assign(std::string(key), State::GOT_AWARD);
    GameData::SetString(stateKey(key), StateName(State::GOT_AWARD));
    if (const DOLabTask* task = DataConfig::GetTask(key)) {
        PlayerLab& lab = PlayerLab::inst();
        lab.set_energyBottles(lab.energyBottles() + task->award);
        // Both hooks are tested before being called, because calling an empty std::function
        // throws.
        const bool cashOn = isCashLayerEnabled && isCashLayerEnabled();
        if (cashOn && task->cash_point > 0 && openLabTaskCashWindow)
            openLabTaskCashWindow(task->cash_point);
    }
}

// These names are the stored format and must match ParseState. A renamed state would be read back
// from existing saves as DOING, and its reward could be earned again.
std::string_view PlayerLabTask::StateName(State state) {
    switch (state) {
    case State::DONE:
        return "DONE";
    case State::GOT_AWARD:
        return "GOT_AWARD";
    case State::DOING:
        break;
    }
    return "DOING";
}

PlayerLabTask::State PlayerLabTask::ParseState(std::string_view name) {
    if (name == "DONE")
        return State::DONE;
    if (name == "GOT_AWARD")
        return State::GOT_AWARD;
    return State::DOING;
}

bool PlayerLabTask::isStateKey(std::string_view key) {
    // Must list the same four keys as the loop in Init, and each needs a branch in stateAmount,
    // which otherwise returns 0.
    return key == USER_LEVEL || key == TANK_LEVEL || key == AMMO_TANDEM || key == LVCHENG_COASTAL_ISLAND;
}

uint64_t PlayerLabTask::stateAmount(std::string_view key) {
    const PlayerData& player = PlayerData::me();
    if (key == USER_LEVEL)
        return static_cast<uint64_t>(std::max(player.level(), 0));
    if (key == TANK_LEVEL)
        return static_cast<uint64_t>(std::max(player.unlockTankId, 0));
    if (key == AMMO_TANDEM) {
        const auto* info = PlayerPaoDan::inst().GetInfo(PlayerPaoDan::ID_TANDEM);
        // An unlock counts as 1 and a lock, or an item that is not found, as 0.
        return info && !info->isLocked ? 1 : 0;
    }
    if (key == LVCHENG_COASTAL_ISLAND) {
        const auto* info = PlayerLvCheng::inst().GetInfo(PlayerLvCheng::ID_COASTAL_ISLAND);
        return info && !info->isLocked() ? 1 : 0;
    }
    return 0;
}

void PlayerLabTask::clampToTarget(std::string_view key) {
    const DOLabTask* task = DataConfig::GetTask(key);
    // Goes through SetAmount so that the cut amount is also written to storage. The new amount
    // equals the target, so the task cannot fall back below it.
    if (task && GetAmount(key) > task->amount)
        SetAmount(key, task->amount);
}

} // namespace Tankorb
