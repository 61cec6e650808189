// The tutorial's progress: one done-flag per guide id 1..GUID_COUNT, stored as "guide" + id
// through GameData (so "TANKORB_guide1" ... on disk), and the rules that pick the next step of
// the main screen and of a battle. A step is done from the moment it is shown.
//
// Process-wide: made and read on first use of inst(); engine::StaticState forgets it, so each
// test starts from what the store holds.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tankorb {

class PlayerGuide {
public:
    static constexpr int GUIDE_NONE = 0;
    static constexpr int GUIDE_MAIN_START_GAME = 1;
    static constexpr int GUIDE_BATTLE_GOAL_INTRO = 5;
    static constexpr int GUIDE_BATTLE_SHOOT_AMMO = 6;
    static constexpr int GUIDE_BATTLE_USE_SKILL = 7;
    static constexpr int GUIDE_BATTLE_SHOOT_TRICKS = 8;
    static constexpr int GUIDE_BATTLE_SHOOT_BOMB = 9;
    static constexpr int GUIDE_BATTLE_AMMO_TRIAL_2 = 10;
    static constexpr int GUIDE_BATTLE_AMMO_TRIAL_3 = 11;
    static constexpr int GUIDE_BATTLE_AMMO_TRIAL_4 = 12;
    static constexpr int GUIDE_BATTLE_AMMO_TRIAL_5 = 13;
    static constexpr int GUIDE_MAIN_LAB_OPEN = 14;
    static constexpr int GUIDE_MAIN_LAB_ACTIVATE = 15;
    static constexpr int GUIDE_MAIN_LAB_TASK = 16;
    static constexpr int GUIDE_MAIN_START_ENDLESS_GAME = 17;
    // The highest id.
    static constexpr int GUID_COUNT = 17;

    // Chapter ids (of the configuration) whose load opens a battle step.
    static constexpr int GUIDE_CHAPTER_GOAL_INTRO = 1;
    static constexpr int GUIDE_CHAPTER_SHOOT_AMMO = 1;
    static constexpr int GUIDE_CHAPTER_USE_SKILL = 0;
    static constexpr int GUIDE_CHAPTER_SHOOT_TRICKS = 56;
    static constexpr int GUIDE_CHAPTER_SHOOT_BOMB = 75;
    static constexpr int GUIDE_CHAPTER_AMMO_TRIAL_2 = 13;
    static constexpr int GUIDE_CHAPTER_AMMO_TRIAL_3 = 48;
    static constexpr int GUIDE_CHAPTER_AMMO_TRIAL_4 = 115;
    static constexpr int GUIDE_CHAPTER_AMMO_TRIAL_5 = 136;

    // The (chapter, step) pairs the battle check looks at, in this order.
    static constexpr std::array<std::pair<int, int>, 6> BATTLE_CHAPTER_STEPS{{
        {GUIDE_CHAPTER_SHOOT_AMMO, GUIDE_BATTLE_SHOOT_AMMO},
        {GUIDE_CHAPTER_SHOOT_BOMB, GUIDE_BATTLE_SHOOT_BOMB},
        {GUIDE_CHAPTER_AMMO_TRIAL_2, GUIDE_BATTLE_AMMO_TRIAL_2},
        {GUIDE_CHAPTER_AMMO_TRIAL_3, GUIDE_BATTLE_AMMO_TRIAL_3},
        {GUIDE_CHAPTER_AMMO_TRIAL_4, GUIDE_BATTLE_AMMO_TRIAL_4},
        {GUIDE_CHAPTER_AMMO_TRIAL_5, GUIDE_BATTLE_AMMO_TRIAL_5},
    }};

    // The instance, made and read on first use.
    [[nodiscard]] static PlayerGuide& inst();
    static void Reset();

    PlayerGuide(const PlayerGuide&) = delete;
    PlayerGuide& operator=(const PlayerGuide&) = delete;

    // The store key (without the store's prefix) of guide id `id`: "guide" + id.
    [[nodiscard]] static std::string KeyOf(int id);

    // The flag of `id`; an id outside 1..GUID_COUNT counts as done.
    [[nodiscard]] bool isGuideDone(int id) const;
    // Marks `guideId` done (the goal introduction also marks the start step), then stores every
    // flag. An id outside the map changes nothing.
    void SetGuideDone(int guideId);

    // The next main-screen step not done yet, 0 for none: the start step, then the endless step
    // (passed over while the cash layer is off, since it can only be shown with it), then, from
    // the laboratory's user level while the robot lab is still locked, the three lab steps.
    [[nodiscard]] int GetNextGuideMain() const;
    // The battle step for a chapter just loaded: the first pair of BATTLE_CHAPTER_STEPS with that
    // chapter whose step is not done, else the skill step when the gauge was filled for it and
    // it is not done, else 0.
    [[nodiscard]] int GetGuideBattle(int chapterId, bool isSkillEnergyFull) const;

    // Asks both checkers to close the open step and look again ("GUIDE_NEXT", null sender) when
    // `nextGuideId` is empty, or when one of its ids is a known step not done yet; otherwise
    // nothing.
    static void CheckNextGuide(const std::vector<int>& nextGuideId);

    // id -> done, for the ids 1..GUID_COUNT.
    std::map<int, bool> guides;

private:
    PlayerGuide() = default;
    void readData();
    void saveData() const;

    static inline std::unique_ptr<PlayerGuide> instance;
};

} // namespace Tankorb
