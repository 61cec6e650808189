/*
 * Keeps the unlock and selection state of the ammunition kinds in memory and writes all of it to
 * GameData after a change. inst() builds the list from the DataConfig rows with default locks, and
 * readData() then lays the stored values over it. Whether a kind can be unlocked is worked out
 * from its row and the live PlayerData at each call, so that answer is not stored. Two ids decide
 * which kind is fired: the owned one and a grant, where -1 means no grant. Unlocking with diamonds
 * or choosing a kind drops the grant, and a normal battle uses it up.
 */
#include "game/player/PlayerPaoDan.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLabTask.h"
#include "game/store/GameData.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Tankorb {

std::unique_ptr<PlayerPaoDan> PlayerPaoDan::instance;

namespace {
engine::StaticState::Registrar resetPlayerPaoDan{[] { PlayerPaoDan::Destroy(); }};

// Keys of the persistent store (GameData adds "TANKORB_").
constexpr std::string_view KEY_USING = "paodan_usingPaoDanId";
constexpr std::string_view KEY_USING_AD = "paodan_usingPaoDanId_AD";
constexpr std::string_view KEY_HAVE_GIVE_TIP = "paodan_haveGiveTip_";
constexpr std::string_view KEY_IS_LOCKED = "paodan_isLocked_";

// The id is part of the stored key: kind 3 keeps its lock under "paodan_isLocked_3". Renumbering
// the kinds in the table would therefore attach saved locks and tips to other kinds.
std::string keyOf(std::string_view prefix, int id) {
    return std::string(prefix) + std::to_string(id);
}
} // namespace

PlayerPaoDan::PlayerPaoDan() = default;

PlayerPaoDan& PlayerPaoDan::inst() {
    if (!instance) {
        // Kept before reading, so that anything asking for inst() while it reads gets this one.
        instance.reset(new PlayerPaoDan());
        // A load error is logged and does not stop the build, which goes on with the count that
        // AMMO_COUNT() reports.
        if (auto error = DataConfig::LoadConfigs())
            engine::log(error->message);
        const int count = DataConfig::AMMO_COUNT();
        instance->infos.reserve(static_cast<size_t>(count));
        for (int id = 1; id <= count; ++id) {
            Info info;
            info.id = id;
            info.paoDan = DataConfig::GetPaoDan(id);
            info.isLocked = id > 1;
            instance->infos.push_back(info);
        }
        // Must come after the loop: readData() fills only the entries already in infos, so run
        // earlier it would restore the two ids but leave the default locks.
        instance->readData();
    }
    return *instance;
}

void PlayerPaoDan::Destroy() {
    instance.reset();
}

void PlayerPaoDan::set_usingPaoDanId(int value) {
    usingPaoDanId_ = value;
    saveData();
}

void PlayerPaoDan::set_usingPaoDanId_AD(int value) {
    // With 8 kinds, 8 is kept, while 0 and 9 both store -1.
    usingPaoDanId_AD_ = (value <= 0 || value > static_cast<int>(infos.size())) ? -1 : value;
    saveData();
}

void PlayerPaoDan::ClearPaoDan_AD() {
    usingPaoDanId_AD_ = -1;
    saveData();
}

const PlayerPaoDan::Info* PlayerPaoDan::findInfo(int id) const {
    auto it = std::find_if(infos.begin(), infos.end(), [id](const Info& i) { return i.id == id; });
    return it == infos.end() ? nullptr : &*it;
}

PlayerPaoDan::Info* PlayerPaoDan::GetInfo(int id) {
    return const_cast<Info*>(findInfo(id));
}

bool PlayerPaoDan::IsCanUnlock(const Info& info) const {
    // Without a row there are no needs to compare, so the kind cannot be unlocked.
    // UnlockWithDiamonds relies on this check when it reads the price through the row.
    if (!info.paoDan)
        return false;
    const PlayerData& player = PlayerData::me();
    return player.finishChapter >= info.paoDan->unlock_need_chapter &&
           !player.diamond.LitterThan(uint64_t{info.paoDan->unlock_need_diamond}) &&
           player.unlockTankId >= info.paoDan->unlock_need_tankLevel;
}

PlayerPaoDan::Info* PlayerPaoDan::GetTipCanUnlock() {
    for (Info& info : infos) {
        // The search does not mark the kind: until DoGiveTip is called for it, the next call can
        // return the same one.
        if (info.isLocked && !info.haveGiveTip && IsCanUnlock(info))
            return &info;
    }
    return nullptr;
}

void PlayerPaoDan::DoGiveTip(int id) {
    if (Info* info = GetInfo(id)) {
        info->haveGiveTip = true;
        saveData();
    }
}

void PlayerPaoDan::DoUnlock(int id) {
    Info* info = GetInfo(id);
    if (!info)
        return;
    // The unlock conditions are left to the caller; UnlockWithDiamonds checks them before it comes
    // here.
    info->isLocked = false;
    saveData();
    // The lab task reads the unlocked state, so it is reported after the change.
    if (id == ID_TANDEM)
        PlayerLabTask::AddAmount(PlayerLabTask::AMMO_TANDEM, 1);
}

std::vector<int> PlayerPaoDan::GetAllLocked() const {
    std::vector<int> ids;
    for (const Info& info : infos) {
        if (info.isLocked)
            ids.push_back(info.id);
    }
    return ids;
}

int PlayerPaoDan::GetShownUsingId() const {
    return usingPaoDanId_AD_ > 0 ? usingPaoDanId_AD_ : usingPaoDanId_;
}

std::optional<PlayerPaoDan::State> PlayerPaoDan::GetState(int id) const {
    const Info* info = findInfo(id);
    if (!info)
        return std::nullopt;
    // Tested before the lock, so a locked kind that is lent by a grant shows as Using and not as
    // one still to be unlocked.
    if (id == GetShownUsingId())
        return State::Using;
    if (info->isLocked)
        return IsCanUnlock(*info) ? State::CanUnlock : State::CannotUnlock;
    return State::Unlocked;
}

bool PlayerPaoDan::UnlockWithDiamonds(int id) {
    const Info* info = findInfo(id);
    // Only a locked kind whose conditions are met: the balance must cover the price, so the
    // clamp of DelDiamond never hands out a kind for less than it costs.
    if (!info || !info->isLocked || !IsCanUnlock(*info))
        return false;
    const uint64_t price = info->paoDan->unlock_need_diamond;
    // This clears isLocked in the Info checked above, so a second call for the same kind returns
    // false before any diamonds are taken.
    DoUnlock(id);
    PlayerData::me().DelDiamond(price);
    // A positive grant would win in GetShownUsingId, and the kind just bought would not show as in
    // use.
    usingPaoDanId_AD_ = -1;
    usingPaoDanId_ = id;
    saveData();
    return true;
}

bool PlayerPaoDan::Choose(int id) {
    const Info* info = findInfo(id);
    if (!info || info->isLocked || id < 1 || id > DataConfig::AMMO_COUNT())
        return false;
    usingPaoDanId_AD_ = -1;
    usingPaoDanId_ = id;
    saveData();
    return true;
}

int PlayerPaoDan::TakeBattlePaoDanId(bool normalMode) {
    if (!normalMode)
        return usingPaoDanId_;
    // Ids grow with strength: a grant never replaces a better owned kind.
    const int id = std::max(usingPaoDanId_AD_, usingPaoDanId_);
    // The id is picked before the grant goes. With grant 4 and owned kind 2 this battle gets 4 and
    // the next one 2; with no grant, max(-1, 2) gives 2.
    ClearPaoDan_AD();
    return id;
}

void PlayerPaoDan::saveData() {
    GameData::SetInt(KEY_USING, usingPaoDanId_);
    GameData::SetInt(KEY_USING_AD, usingPaoDanId_AD_);
    for (const Info& info : infos) {
        GameData::SetBool(keyOf(KEY_HAVE_GIVE_TIP, info.id), info.haveGiveTip);
        GameData::SetBool(keyOf(KEY_IS_LOCKED, info.id), info.isLocked);
    }
}

void PlayerPaoDan::readData() {
    // With nothing stored, kind 1 is in use, there is no grant, no tip has been given and the
    // kinds above 1 are locked.
    usingPaoDanId_ = GameData::GetInt(KEY_USING, 1);
    usingPaoDanId_AD_ = GameData::GetInt(KEY_USING_AD, -1);
    for (Info& info : infos) {
        info.haveGiveTip = GameData::GetBool(keyOf(KEY_HAVE_GIVE_TIP, info.id), false);
        // Kind 1 is always unlocked, whatever is stored for it.
        info.isLocked = info.id > 1 && GameData::GetBool(keyOf(KEY_IS_LOCKED, info.id), true);
    }
}

} // namespace Tankorb
