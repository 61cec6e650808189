/*
 * Checks that sub-chapter numbers 1 to 5 pick the plan's matching chapter id, while 0, 6 and -1
 * give -1.
 */
#include "game/config/DOChapterConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(DOChapterConfig, GetChapterIdMapsSubChaptersOneToFive) {
    Tankorb::DOChapterConfig plan{4, 2, 11, 12, 13, 14, 15, {}};
    const std::pair<int, int> cases[] = {{1, 11}, {2, 12}, {3, 13}, {4, 14},
                                         {5, 15}, {0, -1}, {6, -1}, {-1, -1}};
    for (auto [sub, id] : cases)
        EXPECT_EQ(plan.GetChapterId(sub), id) << "sub " << sub;
}

} // namespace
