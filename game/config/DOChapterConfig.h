// The fixed plan of one level: which chapter is played as its 1st .. 5th chapter.
#pragma once

#include <vector>

namespace Tankorb {

struct DOChapterConfig {
    int ver = 0; // plan version; only the selected version is used
    int level = 0;
    int chapterId1 = 0;
    int chapterId2 = 0;
    int chapterId3 = 0;
    int chapterId4 = 0;
    int chapterId5 = 0;
    std::vector<int> subChapterIds; // filled only by records built in code; not read

    // chapterId1 .. chapterId5 for subChapterId 1 .. 5; -1 outside 1..5.
    [[nodiscard]] int GetChapterId(int subChapterId) const;
};

} // namespace Tankorb
