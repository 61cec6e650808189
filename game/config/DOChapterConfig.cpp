/*
 * Picks one of a level's five planned chapter ids by its 1-based position, with -1 for other
 * positions.
 */
#include "game/config/DOChapterConfig.h"

namespace Tankorb {

int DOChapterConfig::GetChapterId(int subChapterId) const {
    switch (subChapterId) {
    case 1:
        return chapterId1;
    case 2:
        return chapterId2;
    case 3:
        return chapterId3;
    case 4:
        return chapterId4;
    case 5:
        return chapterId5;
    default:
        return -1;
    }
}

} // namespace Tankorb
