// One chapter: a prebuilt rack of goals, the playable unit of a battle.
#pragma once

namespace Tankorb {

struct DOChapter {
    int id = 0;               // also the chapter's resource name
    int fire_count = 0;       // shots available
    int instance_positon = 0; // 1-based structure position / bounds preset of the battle scene
    int hard_level = 1;       // difficulty 1..5
};

} // namespace Tankorb
