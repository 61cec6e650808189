/*
 * Turns folders into asset paths, builds the numbered names and lists the names that can be
 * checked against the asset tree. The two lists are built on the first call and then shared by
 * reference. They repeat by hand what the header's constants and the name functions say, so a
 * change to either has to be made in both places.
 */
#include "game/core/AssetNames.h"

namespace Tankorb {

std::string_view AssetNames::FolderPath(Folder folder) {
    switch (folder) {
    case Folder::Effects:
        return "tankorb/effects/";
    case Folder::BattleEffects:
        return "tankorb/effects_battle/";
    case Folder::Sounds:
        return "tankorb/sounds/";
    }
    // Reached only by a value that is none of the enumerators; the path is then empty.
    return {};
}

// The number is written without padding: fortress 3 gives "Sound_environment_3".
std::string AssetNames::MusicOfFortress(int fortressId) {
    return "Sound_environment_" + std::to_string(fortressId);
}

std::string AssetNames::FireSound(int ammoKind) {
    return "Sound_fire_ammo" + std::to_string(ammoKind);
}

// The band is not checked here; callers keep it in 0..TANK_FIRE_BANDS-1, so the last name is
// "Effect_Tank_fire_7".
std::string AssetNames::TankFireEffect(int band) {
    return "Effect_Tank_fire_" + std::to_string(band);
}

const std::vector<AssetNames::Name>& AssetNames::Fixed() {
    using enum Folder;
    // The folder in each row is where the name is looked for, and the prefix of a constant does
    // not decide it: EFFECT_ROBOT_HOME is in Effects but EFFECT_ROBOT_ENTER in BattleEffects. The
    // views point to string literals, so they stay valid for the whole run.
    static const std::vector<Name> names{
        {Sounds, MUSIC_MAIN},
        {Sounds, SOUND_INFORM},
        {Sounds, SOUND_KNOCK_WOOD},
        {Sounds, SOUND_KNOCK_STONE},
        {Sounds, SOUND_GLASS_BREAK},
        {Sounds, SOUND_EXPLOSION},
        {Sounds, SOUND_AMMO2_EXPLOSION},
        {Sounds, SOUND_AMMO5_DISAPPEARANCE},
        {Sounds, SOUND_MACHINE_ENTER},
        {Sounds, SOUND_MACHINE_SKILL},
        {Sounds, SOUND_MACHINE_BORN},
        {Sounds, SOUND_VICTORY},
        {Sounds, SOUND_DEFEAT},
        {Sounds, SOUND_CONGRATULATION},
        {Sounds, SOUND_SKILL_READY},
        {Sounds, SOUND_DIAMOND_UP},
        {Sounds, SOUND_FLY_GOLD_OR_DIAMOND},
        {Sounds, SOUND_COME_BACK},
        {Sounds, SOUND_TANK_AT_BIRTH},
        {Sounds, SOUND_FIGHTING},
        {Effects, EFFECT_GREEN_BUTTON},
        {Effects, EFFECT_YELLOW_BUTTON},
        {Effects, EFFECT_CONGRATULATION},
        {Effects, EFFECT_CURRENCY_UP},
        {Effects, EFFECT_TANK_AT_BIRTH},
        {Effects, EFFECT_SHOW_NEW_TANK},
        {Effects, EFFECT_HONGBAO},
        {Effects, EFFECT_HONGBAO_OVERSEAS},
        {Effects, EFFECT_HB_BG_CLOSED},
        {Effects, EFFECT_HB_BG_OPENING},
        {Effects, EFFECT_HB_BG_OPENED},
        {Effects, EFFECT_HB_OPEN_CASH},
        {Effects, EFFECT_HB_OPEN_POINTS},
        {Effects, EFFECT_HB_OPEN_NEXT},
        {Effects, EFFECT_HB_NEXT},
        {Effects, EFFECT_HB_LING},
        {Effects, EFFECT_HB_BTN_TIXIAN},
        {Effects, EFFECT_HB_GOLD_BRICKS},
        {Effects, EFFECT_HB_ZHUANQIAN_1},
        {Effects, EFFECT_HB_ZHUANQIAN_2},
        {Effects, EFFECT_HB_ZHUANQIAN_OVERSEAS},
        {Effects, EFFECT_ROBOT_HOME},
        {Effects, EFFECT_ROBOT_CHILD_IDLE},
        {Effects, EFFECT_ROBOT_CHILD_BORN},
        {BattleEffects, EFFECT_AMMO2_EXPLOSION},
        {BattleEffects, EFFECT_AMMO5_DIS},
        {BattleEffects, EFFECT_AMMO5_DIS_CONE},
        {BattleEffects, EFFECT_BOMB_EXPLOSION},
        {BattleEffects, EFFECT_GLASS_BREAK},
        {BattleEffects, EFFECT_SKILL_HOLE},
        {BattleEffects, EFFECT_SKILL_HOLE_PRE},
        {BattleEffects, EFFECT_SKILL_ROBOT},
        {BattleEffects, EFFECT_SKILL_ROBOT_PRE},
        {BattleEffects, EFFECT_ROBOT_ENTER},
        {BattleEffects, EFFECT_VICTORY},
        {BattleEffects, EFFECT_SKILL_BUTTON},
    };
    return names;
}

const std::vector<AssetNames::Name>& AssetNames::ComputedPrefixes() {
    // These have to match the texts in MusicOfFortress, FireSound and TankFireEffect, which do not
    // read them from here.
    static const std::vector<Name> prefixes{
        {Folder::Sounds, "Sound_environment_"},
        {Folder::Sounds, "Sound_fire_ammo"},
        {Folder::BattleEffects, "Effect_Tank_fire_"},
    };
    return prefixes;
}

bool AssetNames::MayBeMissing(Folder folder, std::string_view name) {
    // Compares whole names, so "Sound_fire_ammo1" is not excused by "Sound_fire_ammo10". The
    // folder is tested first, so for other folders no name is built.
    return folder == Folder::Sounds && (name == FireSound(10) || name == FireSound(11));
}

} // namespace Tankorb
