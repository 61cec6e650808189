/*
 * Keeps the player's lab state in one instance: locks, the lab in use, the lab being activated and
 * the bottle count. An activation starts in SetDoingId, which opens a task book. GetAward of
 * PlayerLabTask then adds bottles through set_energyBottles, and ActivateDoing unlocks the lab
 * once there are enough. The checked operations change the fields first, then save, then send
 * events, so a listener reads values that are already stored.
 */
#include "game/player/PlayerLab.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/config/DataConfig.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerLabTask.h"
#include "game/store/GameData.h"

#include <string>

namespace Tankorb {

namespace {
engine::StaticState::Registrar resetLab{[] { PlayerLab::Reset(); }};

constexpr std::string_view KEY_USING_ID = "lab_usingId";
constexpr std::string_view KEY_USING_ID_AD = "lab_usingId_AD";
constexpr std::string_view KEY_DOING_ID = "lab_doingId";
constexpr std::string_view KEY_ENERGY_BOTTLES = "lab_energyBottles";

std::string lockKey(int id) {
    return "lab_isLock" + std::to_string(id);
}
std::string autoShowHelpKey(int id) {
    return "labAutoShowHelp" + std::to_string(id);
}

void send(std::string_view eventName) {
    EventManager::GetInstance().DispatchEvent(eventName);
}
} // namespace

PlayerLab::PlayerLab() {
    // Until readData runs, lab 1 is open and higher ids are locked, the same defaults readData
    // falls back on.
    for (const DOLab& row : DataConfig::tables().labs)
        infos.push_back(Info{row.id, DataConfig::GetLab(row.id), row.id > 1});
}

PlayerLab& PlayerLab::inst() {
    if (!instance) {
        if (auto error = DataConfig::LoadConfigs())
            engine::log(error->message);
        // Kept before reading, so that anything the restored book asks of the laboratory finds
        // this instance instead of making a second one.
        instance.reset(new PlayerLab());
        // Must come before the test below, because doingId_ is 0 until the saved value is read.
        instance->readData();
        if (instance->doingId_ > 0)
            PlayerLabTask::Restore();
    }
    return *instance;
}

void PlayerLab::Reset() {
    instance.reset();
}

PlayerLab::Info* PlayerLab::Robot() {
    return inst().GetInfo(ID_ROBOT);
}

PlayerLab::Info* PlayerLab::GetInfo(int id) {
    for (Info& info : infos)
        if (info.id == id)
            return &info;
    return nullptr;
}

void PlayerLab::set_usingId_AD(int value) {
    // Treats ids as 1 to the number of labs: with 3 labs, 3 is kept while 0 and 4 become -1.
    usingId_AD_ = (value <= 0 || value > static_cast<int>(infos.size())) ? -1 : value;
    saveData();
    send(GameEvents::LAB_USING_UPDATED);
}

void PlayerLab::ClearUsingId_AD() {
    usingId_AD_ = -1;
    saveData();
    send(GameEvents::LAB_USING_UPDATED);
}

void PlayerLab::set_energyBottles(int value) {
    energyBottles_ = value;
    saveData();
    send(GameEvents::PLAYER_ENERGY_BOTTLES_UPDATED);
}

void PlayerLab::SetUsingId(int id) {
    const Info* info = GetInfo(id);
    if (!info || info->isLocked)
        return;
    usingId_ = id;
    saveData();
    send(GameEvents::LAB_USING_UPDATED);
}

void PlayerLab::SetDoingId(int id) {
    const Info* info = GetInfo(id);
    if (!info || !info->isLocked)
        return;
    // Choosing the same lab again must not call Start, which would set its task progress back to
    // zero.
    if (id == doingId_) {
        PlayerLabTask::Restore();
        return;
    }
    doingId_ = id;
    PlayerLabTask::Start();
    saveData();
    send(GameEvents::LAB_USING_UPDATED);
}

void PlayerLab::ActivateId(int id) {
    Info* info = GetInfo(id);
    // Without a configured lab there is nothing to unlock or put in use.
    if (!info)
        return;
    info->isLocked = false;
    // Dropped before the events go out, so a listener that reports a play event finds no book to
    // count in.
    PlayerLabTask::Finish();
    usingId_ = id;
    doingId_ = 0;
    saveData();
    send(GameEvents::LAB_ACTIVATED);
    send(GameEvents::LAB_USING_UPDATED);
}

bool PlayerLab::ActivateDoing() {
    // With no activation under way doingId_ is 0, and the lookup normally finds no lab.
    const Info* info = GetInfo(doingId_);
    if (!info || !info->lab || energyBottles_ < info->lab->unlock_need)
        return false;
    const int need = info->lab->unlock_need;
    // The id is passed by value, so clearing doingId_ inside does not affect it. Since it is
    // cleared before the events, a listener calling ActivateDoing again does not unlock the same
    // lab twice.
    ActivateId(doingId_);
    // Reads the count again after the events. With 12 bottles and a need of 10, 2 remain.
    set_energyBottles(energyBottles_ - need);
    return true;
}

bool PlayerLab::GetAutoShowHelp(int id) const {
    return GameData::GetBool(autoShowHelpKey(id), false);
}

void PlayerLab::SetAutoShowHelp(int id) {
    GameData::SetBool(autoShowHelpKey(id), true);
}

void PlayerLab::saveData() {
    GameData::SetInt(KEY_USING_ID, usingId_);
    GameData::SetInt(KEY_USING_ID_AD, usingId_AD_);
    GameData::SetInt(KEY_DOING_ID, doingId_);
    GameData::SetInt(KEY_ENERGY_BOTTLES, energyBottles_);
    for (const Info& info : infos)
        GameData::SetBool(lockKey(info.id), info.isLocked);
}

void PlayerLab::readData() {
    energyBottles_ = GameData::GetInt(KEY_ENERGY_BOTTLES, 0);
    usingId_ = GameData::GetInt(KEY_USING_ID, 1);
    usingId_AD_ = GameData::GetInt(KEY_USING_ID_AD, -1);
    doingId_ = GameData::GetInt(KEY_DOING_ID, 0);
    // Needs infos filled already, since only labs listed there have their lock read.
    for (Info& info : infos)
        info.isLocked = GameData::GetBool(lockKey(info.id), info.id > 1);
}

} // namespace Tankorb
