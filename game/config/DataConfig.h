// The read-only configuration tables: loads the text resource "tankorb/kwib" once, builds the
// look-up maps keyed by id and answers the look-ups the game asks. Also holds a few design
// constants. Pointers returned by the look-ups stay valid until the next reset; those of
// GetChapterConfig also until the next SetChapterConfigVer.
#pragma once

#include "game/config/ConfigError.h"
#include "game/config/ConfigTables.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tankorb {

class DataConfig {
public:
    DataConfig() = delete;

    static constexpr const char* JSON_FILE = "kwib";
    // Asset path of the configuration text ("tankorb/" + JSON_FILE).
    static constexpr const char* JSON_RESOURCE = "tankorb/kwib";

    // Design constants. NEW_PLAYER_DIAMOND is a big-number text.
    static inline std::string NEW_PLAYER_DIAMOND = "0";
    static inline int LEVEL_MIN = 1;
    static constexpr int AMMO_MASS_BASE = 10;
    static inline int ENERGY_EVERY_AMMO = 9;
    static inline int ENERGY_MAX_ONCE = 36;
    static inline int CHAPTER_COUNT_NEW_PLAYER = 6;
    static inline int AMMO_COUNT_FOR_NEW_PLAYER = 5;
    static inline int chapterConfigVer = 4;

    // What a load demands of the tables besides being well-formed.
    enum class Completeness {
        // Every table the game cannot run without is there and complete (RequiredTables).
        Required,
        // The tables as given: missing tables are empty (tests and tools that need a few rows).
        AsGiven,
    };

    // Loads the tables once through the engine's resources; later calls do nothing and answer
    // no error. A missing resource, malformed JSON, a member of the wrong type, a duplicate key,
    // an empty endless table or a required table missing, empty or incomplete is fatal: the
    // error names the file and the position or table, nothing is kept and isLoaded() stays
    // false. Start-up prints the error and exits non-zero before the save is read.
    [[nodiscard]] static std::optional<ConfigError> LoadConfigs();
    // The same from a given text; `sourceName` names it in error messages.
    [[nodiscard]] static std::optional<ConfigError>
    LoadConfigsFromText(std::string_view text, std::string_view sourceName,
                        Completeness completeness = Completeness::AsGiven);
    // The error of the last failed load, if any.
    [[nodiscard]] static const std::optional<ConfigError>& loadError();

    // chapterConfigVer = ver, then rebuilds the plans keeping at most recordCount of them
    // (recordCount < 0: all of that version).
    static void SetChapterConfigVer(int ver, int recordCount);
    static void LoadChapterConfigs(int recordCount);
    // The review build of the channel "bh" starts new players with 2,000 diamonds.
    static void SetBanhaoPingce();

    [[nodiscard]] static bool isLoaded();

    // Look-ups by key; nullptr when absent.
    [[nodiscard]] static const DOSignIn* GetSignIn(int day);
    [[nodiscard]] static const DOPlayerLevel* GetLevel(int level);
    [[nodiscard]] static const DOTank* GetTank(int tankId);
    [[nodiscard]] static const DOPaoDan* GetPaoDan(int id);
    [[nodiscard]] static const DOLvCheng* GetLvCheng(int id);
    [[nodiscard]] static const DOChapter* GetChapter(int id);
    [[nodiscard]] static const DOChapterConfig* GetChapterConfig(int level);
    [[nodiscard]] static const DOCashTask* GetCashTask(int task_id);
    [[nodiscard]] static const DOLab* GetLab(int id);
    [[nodiscard]] static const DOLabTask* GetTask(int id);
    // The first lab task, in table order, counting `key`.
    [[nodiscard]] static const DOLabTask* GetTask(std::string_view key);
    [[nodiscard]] static const DOShop* GetShop(int id);
    // The first constant, in table order, named `key`.
    [[nodiscard]] static const DOConstants* GetConstant(std::string_view key);

    [[nodiscard]] static int SIGN_DAY_COUNT();
    [[nodiscard]] static int LEVEL_COUNT();
    [[nodiscard]] static int TANK_COUNT();
    [[nodiscard]] static int TANK_ID_MAX(); // equals TANK_COUNT(): tank ids run 1..count
    [[nodiscard]] static int AMMO_COUNT();
    [[nodiscard]] static int LV_CHENG_COUNT();
    [[nodiscard]] static int CHAPTER_COUNT();
    [[nodiscard]] static int LAB_COUNT();

    // tankId + 50: the power bar of the tank windows.
    [[nodiscard]] static int GetTankPower(int tankId);
    // The first tank, in table order, that unlocks at that level and chapter; nullptr if none.
    [[nodiscard]] static const DOTank* GetTankUnlockInStage(int stageId, int stageSubId);
    // Ids of all chapters, in table order, whose hard_level is one of `levels`.
    [[nodiscard]] static std::vector<int> GetChaptersOfLevel(const std::vector<int>& levels);
    // Chapter of level `id`'s plan for subChapterId 1..5; -1 without a plan or outside 1..5.
    [[nodiscard]] static int GetFixedChapterId(int id, int subChapterId);
    // The five chapter ids of level `id`'s plan; empty without a plan.
    [[nodiscard]] static std::vector<int> GetFixedChapterIds(int id);
    // The cash bands of source `id`, in table order.
    [[nodiscard]] static std::vector<DOCashRange> GetCashRangesOf(int id);
    // The step with the greatest threshold not above `score`; nullptr below the first one.
    [[nodiscard]] static const DOEndless* GetEndless(int score);

    // The parsed text and the maps built from it.
    [[nodiscard]] static const ConfigTables& tables();
    [[nodiscard]] static const std::map<int, DOSignIn>& signIns();
    [[nodiscard]] static const std::map<int, DOPlayerLevel>& levels();
    [[nodiscard]] static const std::map<int, DOTank>& tanks();
    [[nodiscard]] static const std::map<int, DOPaoDan>& ammos();
    [[nodiscard]] static const std::map<int, DOLvCheng>& lvChengs();
    [[nodiscard]] static const std::map<int, DOChapter>& chapters();
    [[nodiscard]] static const std::map<int, DOChapterConfig>& chapterConfigs();
    [[nodiscard]] static const std::map<int, DOCashTask>& cashTasks();
    [[nodiscard]] static const std::map<int, DOLab>& labs();
    [[nodiscard]] static const std::map<int, DOLabTask>& labTasks();
    [[nodiscard]] static const std::map<int, DOShop>& shops();
    [[nodiscard]] static const std::vector<DOCashRange>& cashRanges();
    [[nodiscard]] static const std::vector<DOEndless>& endlesses();

    // Back to the unloaded state with every constant at its default (tests).
    static void Reset();
};

} // namespace Tankorb
