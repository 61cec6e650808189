/*
 * Tracks which fortress the player uses, whether it is drawn at random, any borrowed one, and
 * which unlocks were announced. Locks are worked out from the finished chapters on each query, so
 * progress elsewhere needs no call here. GetTipUnlock finds an unlocked fortress not yet
 * announced, and DoGiveTip marks it and informs the lab task book. Choose and the setters feed
 * PickBattleId, which settles the fortress for a battle.
 */
#include "game/player/PlayerLvCheng.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/util/Random.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLabTask.h"
#include "game/store/GameData.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Tankorb {

std::unique_ptr<PlayerLvCheng> PlayerLvCheng::instance;

namespace {
engine::StaticState::Registrar resetPlayerLvCheng{[] { PlayerLvCheng::Destroy(); }};

// Keys of the persistent store (GameData adds "TANKORB_").
constexpr std::string_view KEY_IS_RANDOM = "lvCheng_isRandom";
constexpr std::string_view KEY_USING = "lvCheng_usingId";
constexpr std::string_view KEY_USING_AD = "lvCheng_usingId_AD";
constexpr std::string_view KEY_HAVE_GIVE_TIP = "lvCheng_haveGiveTip_";

std::string tipKey(int id) {
    return std::string(KEY_HAVE_GIVE_TIP) + std::to_string(id);
}
} // namespace

bool PlayerLvCheng::Info::isLocked() const {
    // Tested before the row, so fortress 1 stays open even without one.
    if (id == 1)
        return false;
    // With an unlock_level of 20, finishing 19 chapters leaves the fortress locked and 20 opens
    // it.
    return !lvCheng || PlayerData::me().finishChapter < lvCheng->unlock_level;
}

PlayerLvCheng::PlayerLvCheng() = default;

PlayerLvCheng& PlayerLvCheng::inst() {
    if (!instance) {
        // Kept before reading, so that anything asking for inst() while it reads gets this one.
        instance.reset(new PlayerLvCheng());
        // A load error is only logged. The tables must be loaded before the count is taken, since
        // it sets how many entries are built.
        if (auto error = DataConfig::LoadConfigs())
            engine::log(error->message);
        const int count = DataConfig::LV_CHENG_COUNT();
        instance->infos.reserve(static_cast<size_t>(count));
        for (int id = 1; id <= count; ++id) {
            Info info;
            info.id = id;
            info.lvCheng = DataConfig::GetLvCheng(id);
            info.haveGiveTip = id == 1;
            instance->infos.push_back(info);
        }
        // Runs after infos is filled, because it reads one announcement flag for each entry.
        instance->readData();
    }
    return *instance;
}

void PlayerLvCheng::Destroy() {
    instance.reset();
}

void PlayerLvCheng::set_isRandom(bool value) {
    isRandom_ = value;
    saveData();
}

void PlayerLvCheng::set_usingId(int value) {
    usingId_ = value;
    saveData();
}

void PlayerLvCheng::set_usingId_AD(int value) {
    // With 6 fortresses, 6 is kept while 0 and 7 become -1, the value for no grant.
    usingId_AD_ = (value <= 0 || value > static_cast<int>(infos.size())) ? -1 : value;
    saveData();
}

void PlayerLvCheng::ClearUsingId_AD() {
    usingId_AD_ = -1;
    saveData();
}

const PlayerLvCheng::Info* PlayerLvCheng::findInfo(int id) const {
    auto it = std::find_if(infos.begin(), infos.end(), [id](const Info& i) { return i.id == id; });
    return it == infos.end() ? nullptr : &*it;
}

PlayerLvCheng::Info* PlayerLvCheng::GetInfo(int id) {
    // Casting const away is valid here because this method is not const, so the entries it reaches
    // are modifiable.
    return const_cast<Info*>(findInfo(id));
}

// Returns the same fortress on each call until DoGiveTip marks it, so several new unlocks are
// announced one after another.
PlayerLvCheng::Info* PlayerLvCheng::GetTipUnlock() {
    for (Info& info : infos) {
        if (!info.isLocked() && !info.haveGiveTip)
            return &info;
    }
    return nullptr;
}

void PlayerLvCheng::DoGiveTip(int id) {
    Info* info = GetInfo(id);
    if (!info)
        return;
    info->haveGiveTip = true;
    saveData();
    if (id == ID_COASTAL_ISLAND)
        PlayerLabTask::AddAmount(PlayerLabTask::LVCHENG_COASTAL_ISLAND, 1);
}

std::vector<int> PlayerLvCheng::GetAllUnlock() const {
    std::vector<int> ids;
    for (const Info& info : infos) {
        if (!info.isLocked())
            ids.push_back(info.id);
    }
    return ids;
}

std::vector<int> PlayerLvCheng::GetAllLocked() const {
    std::vector<int> ids;
    for (const Info& info : infos) {
        if (info.isLocked())
            ids.push_back(info.id);
    }
    return ids;
}

bool PlayerLvCheng::Choose(int id) {
    if (!findInfo(id))
        return false;
    // A grant left in place could win in PickBattleId: choosing 3 with 5 still borrowed would give
    // 5. The fields are set directly rather than through the setters, which would save after each
    // one.
    usingId_AD_ = -1;
    usingId_ = id;
    isRandom_ = false;
    saveData();
    return true;
}

int PlayerLvCheng::PickBattleId() const {
    if (isRandom_) {
        // The list is built afresh for each draw, so a newly unlocked fortress takes part at once.
        // If it is empty, the choice falls through to the stored ids.
        const std::vector<int> unlocked = GetAllUnlock();
        if (!unlocked.empty()) {
            const int n = static_cast<int>(unlocked.size());
            return unlocked[static_cast<size_t>(engine::Engine::get().random().range(0, n))];
        }
    }
    // Ids grow with strength: a grant never replaces a better owned fortress.
    return std::max(usingId_, usingId_AD_);
}

void PlayerLvCheng::saveData() {
    GameData::SetBool(KEY_IS_RANDOM, isRandom_);
    GameData::SetInt(KEY_USING, usingId_);
    GameData::SetInt(KEY_USING_AD, usingId_AD_);
    for (const Info& info : infos)
        GameData::SetBool(tipKey(info.id), info.haveGiveTip);
}

void PlayerLvCheng::readData() {
    isRandom_ = GameData::GetBool(KEY_IS_RANDOM, false);
    usingId_ = GameData::GetInt(KEY_USING, 1);
    usingId_AD_ = GameData::GetInt(KEY_USING_AD, -1);
    // The fallback marks only fortress 1 as announced, so on a fresh save the others are still
    // announced when they unlock.
    for (Info& info : infos)
        info.haveGiveTip = GameData::GetBool(tipKey(info.id), info.id == 1);
}

} // namespace Tankorb
