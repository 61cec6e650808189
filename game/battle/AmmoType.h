// The kind numbers of fired shells. The controller fires a shell of the kind in use (1..5) or of
// the armed skill (10, 11); BattleAmmo adds the kind behaviour that belongs to the number, and a
// number it does not know gets the plain shell.
#pragma once

namespace Tankorb {

struct AmmoType {
    static constexpr int Ammo1 = 1;
    static constexpr int Ammo2 = 2;
    static constexpr int Ammo3 = 3;
    static constexpr int Ammo4 = 4;
    static constexpr int Ammo5 = 5;
    static constexpr int AmmoSkillHole = 10;
    static constexpr int AmmoSkillRobot = 11;
};

} // namespace Tankorb
