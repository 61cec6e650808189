/*
 * Feeds small JSON documents to ConfigTables::Read and to nlohmann's get<>, and checks the records
 * that come out. Read fills the table set it is handed and returns an error that tests false on
 * success, so the error is asserted on before a row is looked at. A single record converted with
 * get<> follows the same type rules but reports a wrong value by throwing.
 */
#include "game/config/ConfigTables.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace Tankorb;
using nlohmann::json;

TEST(ConfigTables, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // The rows hold hardly more than an id, so what the records show below comes from their own
    // defaults. "colour" and "unknown_table" match nothing and must not make Read fail.
    json root = json::parse(R"({
      "tanks": [ {"id": 3, "colour": "red"} ],
      "chapters": [ {"id": 9} ],
      "trips": [ {"id": 2} ],
      "labs": [ {"id": 1} ],
      "shops": [ {"id": 1} ],
      "unknown_table": [ {"x": 1} ]
    })");
    ConfigTables t;
    auto error = ConfigTables::Read(root, "t.json", t);
    ASSERT_FALSE(error) << error->message;

    ASSERT_EQ(t.tanks.size(), 1u);
    const DOTank& tank = t.tanks[0];
    EXPECT_EQ(tank.id, 3);
    EXPECT_EQ(tank.icon, "tank_icon_01");
    EXPECT_EQ(tank.model, "tank_model_01");
    // The stage defaults matter beyond this test: stage 0 with sub-stage 1 is how DataConfig's
    // look-up by stage finds a starter tank whose row names neither.
    EXPECT_EQ(tank.award_Vectory, 2u);
    EXPECT_EQ(tank.unlock_stage_sub, 1);
    EXPECT_EQ(tank.unlock_stage, 0);
    EXPECT_EQ(tank.name_cn, "");

    EXPECT_EQ(t.chapters[0].hard_level, 1);
    EXPECT_EQ(t.trips[0].icon, "tank_icon_01");
    EXPECT_EQ(t.trips[0].scene, "Tankorb_Battle1");
    EXPECT_EQ(t.labs[0].icon, "");
    EXPECT_EQ(t.shops[0].coins, "0");
    // Tables absent from the document stay empty without an error here. DataConfig is stricter and
    // refuses an empty endless table.
    EXPECT_TRUE(t.signs.empty());
    EXPECT_TRUE(t.endless.empty());
}

TEST(ConfigTables, EveryMemberMapsByName) {
    // Keys are matched exactly as spelled, "instance_positon" included, so renaming a member on
    // one side alone leaves it at its default.
    json root = json::parse(R"({
      "signs": [ {"day": 3, "reward": 40, "freeMultiple_video": 2} ],
      "levels": [ {"user_level": 2, "level_up_exp": 5, "reward_diamond": 70, "reward_cash": 0.25} ],
      "tanks": [ {"id": 2, "fire_power": 12.5, "icon": "tank_icon_02", "model": "tank_model_02",
                  "freeDiamond_newTank": 60, "award_Vectory": 3, "unlock_stage": 1,
                  "unlock_stage_sub": 3, "name_cn": "甲", "name_en": "A", "desc_cn": "乙",
                  "desc_en": "B"} ],
      "ammos": [ {"id": 5, "unlock_need_diamond": 3000, "unlock_need_chapter": 14,
                  "unlock_need_tankLevel": 15, "icon": "ai", "model": "am"} ],
      "chapters": [ {"id": 7, "fire_count": 4, "instance_positon": 2, "hard_level": 5} ],
      "fixed_chapters": [ {"ver": 4, "level": 1, "chapterId1": 1, "chapterId2": 2,
                           "chapterId3": 3, "chapterId4": 4, "chapterId5": 5} ],
      "trips": [ {"id": 5, "unlock_level": 25, "icon": "li", "scene": "Tankorb_Battle5"} ],
      "labs": [ {"id": 2, "unlock_need": 30, "icon": "bi", "model": "bm"} ],
      "lab_tasks": [ {"id": 10, "key": "getDiamonds", "amount": 10000000000, "award": 4,
                      "cash_point": 800} ],
      "shops": [ {"id": 4, "rmb": 128, "dollar": 19.99, "gems": 1500, "coins": "3m",
                  "remove_ad": 1, "war_machine": 2} ],
      "endless": [ {"score": 5, "award_diamond": 20} ],
      "consts": [ {"key": "k", "intValue": -4, "strValue": "s"} ],
      "cash_ranges": [ {"id": 3, "got1": 3, "got2": 8, "random1": 0.1, "random2": 0.3} ],
      "cash_tasks": [ {"id": 16, "task_id": 16, "amount": 3, "amount_top": 2,
                       "reward_cash": 0.5, "judge_type": "unlock_ammo", "ad_get": true} ]
    })");
    ConfigTables t;
    auto error = ConfigTables::Read(root, "t.json", t);
    ASSERT_FALSE(error) << error->message;

    EXPECT_EQ(t.signs[0].freeMultiple_video, 2u);
    EXPECT_EQ(t.levels[0].reward_cash, 0.25f);
    EXPECT_EQ(t.tanks[0].fire_power, 12.5f);
    EXPECT_EQ(t.tanks[0].freeDiamond_newTank, 60);
    EXPECT_EQ(t.tanks[0].desc_en, "B");
    EXPECT_EQ(t.ammos[0].unlock_need_tankLevel, 15);
    EXPECT_EQ(t.ammos[0].model, "am");
    EXPECT_EQ(t.chapters[0].instance_positon, 2);
    EXPECT_EQ(t.fixed_chapters[0].chapterId5, 5);
    EXPECT_EQ(t.trips[0].unlock_level, 25);
    EXPECT_EQ(t.labs[0].model, "bm");
    EXPECT_EQ(t.lab_tasks[0].amount, 10000000000ull); // beyond 32 bits
    // 19.99 has no exact binary form. The record holds it rounded to float, so the f suffix is
    // needed: a double 19.99 would compare unequal.
    EXPECT_EQ(t.shops[0].dollar, 19.99f);
    EXPECT_EQ(t.shops[0].war_machine, 2);
    EXPECT_EQ(t.endless[0].award_diamond, 20u);
    EXPECT_EQ(t.consts[0].intValue, -4);
    EXPECT_EQ(t.cash_ranges[0].random2, 0.3f);
    EXPECT_EQ(t.cash_tasks[0].amount_top, 2);
    EXPECT_TRUE(t.cash_tasks[0].ad_get);
}

TEST(ConfigTables, RecordsReadWithNlohmannGet) {
    // Other parts map server replies onto the same records.
    DOCashTask task = json::parse(R"({"task_id": 4, "judge_type": "sign"})").get<DOCashTask>();
    EXPECT_EQ(task.task_id, 4);
    EXPECT_EQ(task.judge_type, "sign");
    // Caught by hand instead of with EXPECT_THROW because the text of the exception is checked
    // too: it must carry the path of the member.
    try {
        (void)json::parse(R"({"task_id": "4"})").get<DOCashTask>();
        // Reached only when get<> did not throw; without this line a conversion that took "4" for
        // 4 would pass unnoticed.
        ADD_FAILURE() << "a text for an int was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("/task_id: expected a whole number"), std::string::npos)
            << e.what();
    }
    // An array in place of the record ends in the same std::invalid_argument, not in one of
    // nlohmann's own exception types, so callers need to catch only one.
    EXPECT_THROW((void)json::parse("[1]").get<DOCashTask>(), std::invalid_argument);
}

} // namespace
