#include "game/tutorial/PlayerGuide.h"

#include "engine/core/StaticState.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/store/GameData.h"

#include <algorithm>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetPlayerGuide{[] { PlayerGuide::Reset(); }};
} // namespace

PlayerGuide& PlayerGuide::inst() {
    if (!instance) {
        instance.reset(new PlayerGuide());
        instance->readData();
    }
    return *instance;
}

void PlayerGuide::Reset() {
    instance.reset();
}

std::string PlayerGuide::KeyOf(int id) {
    return "guide" + std::to_string(id);
}

void PlayerGuide::readData() {
    guides.clear();
    for (int id = 1; id <= GUID_COUNT; ++id)
        guides[id] = GameData::GetBool(KeyOf(id), false);
}

void PlayerGuide::saveData() const {
    for (const auto& [id, done] : guides)
        if (id >= 1 && id <= GUID_COUNT)
            GameData::SetBool(KeyOf(id), done);
}

bool PlayerGuide::isGuideDone(int id) const {
    const auto it = guides.find(id);
    return it == guides.end() || it->second;
}

void PlayerGuide::SetGuideDone(int guideId) {
    const auto it = guides.find(guideId);
    if (it == guides.end())
        return;
    it->second = true;
    // The goal introduction comes after the main screen's start step; having seen it means the
    // start step is behind the player as well.
    if (guideId == GUIDE_BATTLE_GOAL_INTRO)
        guides[GUIDE_MAIN_START_GAME] = true;
    saveData();
}

int PlayerGuide::GetNextGuideMain() const {
    if (!isGuideDone(GUIDE_MAIN_START_GAME))
        return GUIDE_MAIN_START_GAME;
    // The endless step can only be shown with the cash layer on. Left waiting while the layer is
    // off it would stand before the laboratory steps forever, so it is passed over (not marked
    // done: it still comes once the layer is switched on).
    if (PlayerCashPoint::isEnabled && !isGuideDone(GUIDE_MAIN_START_ENDLESS_GAME))
        return GUIDE_MAIN_START_ENDLESS_GAME;
    const PlayerLab::Info* robot = PlayerLab::Robot();
    if (!robot || !robot->isLocked || PlayerData::me().level() < PlayerLab::NEED_LEVEL)
        return GUIDE_NONE;
    for (const int id : {GUIDE_MAIN_LAB_OPEN, GUIDE_MAIN_LAB_ACTIVATE, GUIDE_MAIN_LAB_TASK})
        if (!isGuideDone(id))
            return id;
    return GUIDE_NONE;
}

int PlayerGuide::GetGuideBattle(int chapterId, bool isSkillEnergyFull) const {
    for (const auto& [chapter, step] : BATTLE_CHAPTER_STEPS)
        if (chapterId == chapter && !isGuideDone(step))
            return step;
    if (isSkillEnergyFull && !isGuideDone(GUIDE_BATTLE_USE_SKILL))
        return GUIDE_BATTLE_USE_SKILL;
    return GUIDE_NONE;
}

void PlayerGuide::CheckNextGuide(const std::vector<int>& nextGuideId) {
    const PlayerGuide& guide = inst();
    const bool anyOpen = std::any_of(nextGuideId.begin(), nextGuideId.end(), [&guide](int id) {
        return guide.guides.count(id) != 0 && !guide.isGuideDone(id);
    });
    if (nextGuideId.empty() || anyOpen)
        EventManager::GetInstance().DispatchEvent(GameEvents::GUIDE_NEXT);
}

} // namespace Tankorb
