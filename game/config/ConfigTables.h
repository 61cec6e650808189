// The parsed configuration text: one array of records per table, in text order, and the
// mapping of JSON members onto the records' fields by name.
#pragma once

#include "game/config/ConfigError.h"
#include "game/config/DOCashRange.h"
#include "game/config/DOCashTask.h"
#include "game/config/DOChapter.h"
#include "game/config/DOChapterConfig.h"
#include "game/config/DOConstants.h"
#include "game/config/DOEndless.h"
#include "game/config/DOLab.h"
#include "game/config/DOLabTask.h"
#include "game/config/DOLvCheng.h"
#include "game/config/DOPaoDan.h"
#include "game/config/DOPlayerLevel.h"
#include "game/config/DOShop.h"
#include "game/config/DOSignIn.h"
#include "game/config/DOTank.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace Tankorb {

struct ConfigTables {
    std::vector<DOSignIn> signs;
    std::vector<DOPlayerLevel> levels;
    std::vector<DOTank> tanks;
    std::vector<DOPaoDan> ammos;
    std::vector<DOChapter> chapters;
    std::vector<DOChapterConfig> fixed_chapters;
    std::vector<DOLvCheng> trips;
    std::vector<DOLab> labs;
    std::vector<DOLabTask> lab_tasks;
    std::vector<DOShop> shops;
    std::vector<DOEndless> endless;
    std::vector<DOConstants> consts;
    std::vector<DOCashRange> cash_ranges;
    std::vector<DOCashTask> cash_tasks;

    // Maps a parsed document onto `out`. Missing tables and missing members keep their
    // defaults; unknown members are ignored. A table that is not an array, a row that is not an
    // object or a member of the wrong kind or out of its field's range is an error; every one is
    // reported, a line each, as "<source>: <JSON pointer>: <what>" ("kwib.json: /tanks/3/id:
    // ..."). `out` is unspecified after an error.
    [[nodiscard]] static std::optional<ConfigError> Read(const nlohmann::json& root, std::string_view source,
                                                         ConfigTables& out);
};

// Member-by-name mappings of one record (nlohmann's from_json convention), for records read on
// their own. A member of the wrong kind throws std::invalid_argument naming its JSON pointer.
void from_json(const nlohmann::json& j, DOSignIn& r);
void from_json(const nlohmann::json& j, DOPlayerLevel& r);
void from_json(const nlohmann::json& j, DOTank& r);
void from_json(const nlohmann::json& j, DOPaoDan& r);
void from_json(const nlohmann::json& j, DOChapter& r);
void from_json(const nlohmann::json& j, DOChapterConfig& r);
void from_json(const nlohmann::json& j, DOLvCheng& r);
void from_json(const nlohmann::json& j, DOLab& r);
void from_json(const nlohmann::json& j, DOLabTask& r);
void from_json(const nlohmann::json& j, DOShop& r);
void from_json(const nlohmann::json& j, DOEndless& r);
void from_json(const nlohmann::json& j, DOConstants& r);
void from_json(const nlohmann::json& j, DOCashRange& r);
void from_json(const nlohmann::json& j, DOCashTask& r);

} // namespace Tankorb
