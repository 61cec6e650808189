// The battle HUD over a battle scene. Its content (chapter sequencing, shells, skill energy, the
// result windows) is built with the battle; for now it is the screen object that every battle
// scene load creates, knowing its fortress (scene) id.
#pragma once

namespace Tankorb {

class BattleUI {
public:
    // The store key (bare, no prefix) of the skill energy gauge that the HUD fills and spends.
    static constexpr const char* SKILL_ENERGY_KEY = "skillEnergy";

    explicit BattleUI(int sceneId);
    ~BattleUI();
    BattleUI(const BattleUI&) = delete;
    BattleUI& operator=(const BattleUI&) = delete;

    [[nodiscard]] static BattleUI* inst();
    // Closes the open HUD (the result and pause windows do before they go to the main scene):
    // from here on inst() no longer finds it. Nothing when none is open.
    static void Close();
    [[nodiscard]] int sceneId() const { return sceneId_; }

private:
    int sceneId_;
};

} // namespace Tankorb
