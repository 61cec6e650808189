// Every name of an effect, sound or music that the game asks its resource folders for, in one
// place: the fixed names, and the functions that compute the others (the music of a fortress,
// the fire sound of a shell kind, the muzzle flash of a band of tanks). A content test checks
// every name here, and every computed name over its whole range, against the asset tree, so a
// missing asset fails a test instead of being silent. The few names whose asset may be missing
// (the game then stays silent or shows nothing) say so through MayBeMissing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tankorb {

class AssetNames {
public:
    AssetNames() = delete;

    // The resource folders these names live in (GameCtrl's loaders).
    enum class Folder { Effects, BattleEffects, Sounds };
    [[nodiscard]] static std::string_view FolderPath(Folder folder);

    // --- music (GameCtrl::PlayMusic) ---
    static constexpr std::string_view MUSIC_MAIN = "bgm";
    // "Sound_environment_" + the fortress (battle scene) id in decimal.
    [[nodiscard]] static std::string MusicOfFortress(int fortressId);

    // --- short sounds (GameCtrl::PlayShortSound) ---
    static constexpr std::string_view SOUND_INFORM = "Sound_inform";
    static constexpr std::string_view SOUND_KNOCK_WOOD = "Sound_knockWood";
    static constexpr std::string_view SOUND_KNOCK_STONE = "Sound_knockStone";
    static constexpr std::string_view SOUND_GLASS_BREAK = "Sound_glassBreak";
    static constexpr std::string_view SOUND_EXPLOSION = "Sound_explosion";
    static constexpr std::string_view SOUND_AMMO2_EXPLOSION = "Sound_ammo2_explosion";
    static constexpr std::string_view SOUND_AMMO5_DISAPPEARANCE = "Sound_ammo5_disappearance";
    static constexpr std::string_view SOUND_MACHINE_ENTER = "Sound_machine_enter";
    static constexpr std::string_view SOUND_MACHINE_SKILL = "Sound_machine_skill";
    static constexpr std::string_view SOUND_MACHINE_BORN = "Sound_machine_born";
    static constexpr std::string_view SOUND_VICTORY = "Sound_victory";
    static constexpr std::string_view SOUND_DEFEAT = "Sound_defeat";
    static constexpr std::string_view SOUND_CONGRATULATION = "Sound_congratulation";
    static constexpr std::string_view SOUND_SKILL_READY = "Sound_skillReady";
    static constexpr std::string_view SOUND_DIAMOND_UP = "Sound_diamondUp";
    static constexpr std::string_view SOUND_FLY_GOLD_OR_DIAMOND = "Sound_flyGoldOrDiamond";
    static constexpr std::string_view SOUND_COME_BACK = "Sound_comeBack";
    static constexpr std::string_view SOUND_TANK_AT_BIRTH = "Sound_tankAtBirth";
    static constexpr std::string_view SOUND_FIGHTING = "Sound_fighting";
    // "Sound_fire_ammo" + the shell kind in decimal (1..5, and 10, 11 for the skills).
    [[nodiscard]] static std::string FireSound(int ammoKind);

    // --- general effects (GameCtrl::GetEffectPrefab) ---
    static constexpr std::string_view EFFECT_GREEN_BUTTON = "Effect_greenButton";
    static constexpr std::string_view EFFECT_YELLOW_BUTTON = "Effect_yellowButton";
    static constexpr std::string_view EFFECT_CONGRATULATION = "Effect_congratulation";
    static constexpr std::string_view EFFECT_CURRENCY_UP = "Effect_currencyUp_1";
    static constexpr std::string_view EFFECT_TANK_AT_BIRTH = "Effect_tankAtBirth";
    static constexpr std::string_view EFFECT_SHOW_NEW_TANK = "Effect_showNewTank";
    static constexpr std::string_view EFFECT_HONGBAO = "HBDK_hongbao";
    static constexpr std::string_view EFFECT_HONGBAO_OVERSEAS = "HBDK_hongbao_hw";
    // The red-packet windows: the packet closed, opening and opened; the open buttons of a cash
    // and a points packet; the overseas endless packet's buttons; the main screen's red-packet
    // button; the withdrawal button's shine; the gold bricks' burst; the how-to-earn pages.
    static constexpr std::string_view EFFECT_HB_BG_CLOSED = "HB_bg0";
    static constexpr std::string_view EFFECT_HB_BG_OPENING = "HB_bg1";
    static constexpr std::string_view EFFECT_HB_BG_OPENED = "HB_bg2";
    static constexpr std::string_view EFFECT_HB_OPEN_CASH = "HB_kai";
    static constexpr std::string_view EFFECT_HB_OPEN_POINTS = "HB_lingqu2";
    static constexpr std::string_view EFFECT_HB_OPEN_NEXT = "HB_kai_next";
    static constexpr std::string_view EFFECT_HB_NEXT = "HB_next";
    static constexpr std::string_view EFFECT_HB_LING = "HB_ling";
    static constexpr std::string_view EFFECT_HB_BTN_TIXIAN = "hongbao_btn_sg";
    static constexpr std::string_view EFFECT_HB_GOLD_BRICKS = "HBDK_jinzhuan";
    static constexpr std::string_view EFFECT_HB_ZHUANQIAN_1 = "HB_zhuanqian1";
    static constexpr std::string_view EFFECT_HB_ZHUANQIAN_2 = "HB_zhuanqian2";
    static constexpr std::string_view EFFECT_HB_ZHUANQIAN_OVERSEAS = "HB_zhuanqian_hw";
    // The laboratory's robot models: at home (an active robot lab), asleep in its pod (a locked
    // robot lab) and waking as the lab is activated.
    static constexpr std::string_view EFFECT_ROBOT_HOME = "Robot_home";
    static constexpr std::string_view EFFECT_ROBOT_CHILD_IDLE = "RobotChild_idle";
    static constexpr std::string_view EFFECT_ROBOT_CHILD_BORN = "RobotChild_born";

    // --- battle effects (GameCtrl::GetBattleEffectPrefab) ---
    static constexpr std::string_view EFFECT_AMMO2_EXPLOSION = "Effect_Ammo_2_explosion";
    static constexpr std::string_view EFFECT_AMMO5_DIS = "Effect_Ammo_5_dis";
    static constexpr std::string_view EFFECT_AMMO5_DIS_CONE = "Effect_Ammo_5_dis2";
    static constexpr std::string_view EFFECT_BOMB_EXPLOSION = "Effect_Bomb_explosion";
    static constexpr std::string_view EFFECT_GLASS_BREAK = "Effect_Glass_break";
    static constexpr std::string_view EFFECT_SKILL_HOLE = "Effect_Skill_Hole";
    static constexpr std::string_view EFFECT_SKILL_HOLE_PRE = "Effect_Skill_Hole_Pre";
    static constexpr std::string_view EFFECT_SKILL_ROBOT = "Effect_Skill_Robot";
    static constexpr std::string_view EFFECT_SKILL_ROBOT_PRE = "Effect_Skill_Robot_Pre";
    static constexpr std::string_view EFFECT_ROBOT_ENTER = "Robot_enter";
    // Shown by the battle HUD in its graphs: the victory burst and the skill button's burst.
    static constexpr std::string_view EFFECT_VICTORY = "Effect_Victory";
    static constexpr std::string_view EFFECT_SKILL_BUTTON = "Effect_Skill_button";
    // The muzzle flashes, one per band of tanks: "Effect_Tank_fire_" + band, 0..TANK_FIRE_BANDS-1.
    static constexpr int TANK_FIRE_BANDS = 8;
    [[nodiscard]] static std::string TankFireEffect(int band);

    struct Name {
        Folder folder;
        std::string_view name;
    };
    // Every fixed name above, with its folder, in the order above.
    [[nodiscard]] static const std::vector<Name>& Fixed();
    // The prefixes the computed names start with, with their folders ("Sound_environment_").
    [[nodiscard]] static const std::vector<Name>& ComputedPrefixes();

    // True for the names whose asset the game may lack: a skill shot's fire sound (kinds 10 and
    // 11), which stays silent when the sound set has none.
    [[nodiscard]] static bool MayBeMissing(Folder folder, std::string_view name);
};

} // namespace Tankorb
