// The one place that names the game's analytics events: level start, success and failure of
// normal-mode chapters, chapter results of every mode, tank unlocks, rewarded videos and a few
// custom events. Everything goes out through TJUtils; nothing comes back.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Tankorb {

class GameTJ {
public:
    GameTJ() = delete;

    // The analytics name of each rewarded-video placement (AdNames).
    [[nodiscard]] static const std::map<std::string, std::string, std::less<>>& videoAdEvents();
    // The chapter most recently entered. Reset between tests.
    static inline int chapterId = 0;

    // Level `id`, chapter `subLevelId` within it: "kwib3_2".
    [[nodiscard]] static std::string levelName(int id, int subLevelId);
    [[nodiscard]] static std::string chapterName();
    [[nodiscard]] static std::string unlockTankName(int id);
    // The placement's analytics name, or "" for a placement not in the table.
    [[nodiscard]] static std::string videoAdEventId(std::string_view adName);

    static void Level_Enter(int id, int subLevelId);
    static void Level_Succ(int id, int subLevelId);
    static void Level_Fail(int id, int subLevelId);
    static void Chapter_Enter(int id);
    // Event id: the chapter id; values "level_finish" ("success" / "fail"), "prop_num" (skills
    // used) and "relive_num" (revives).
    static void Chapter_Finish(int chapterId, bool isSucc, int prop_num, int relive_num);
    static void UnlockTank(int id);
    static void VideoAD_Show(std::string_view adName);
    static void VideoAD_Play(std::string_view adName);
    // "onVideoCompleted", then "onVideoFinish".
    static void VideoAD_Success(std::string_view adName);
    static void VideoAD_Fail(std::string_view adName);
    // Without a label when it is empty.
    static void CustomEvent(std::string_view eventId, std::string_view label = {});
};

} // namespace Tankorb
