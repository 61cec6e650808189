// The texts the laboratory windows' code puts in fit their boxes in both languages with the real
// fonts: every lab's name and description, every task's text, reward and progress, the bottle
// counts and the free-bottle line.
#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "game/config/DataConfig.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/LabTaskList.h"
#include "game/player/LargeNum.h"
#include "game/ui/BaseSprite.h"
#include "support/TextFit.h"
#include "support/WindowTextsFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiLabel.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class LabWindowTextsTest : public testsupport::WindowTextsFixture {
protected:
    static testing::AssertionResult fits(const uikit::UiTextField* f, const std::string& text) {
        return testsupport::FitsItsBox(f, text);
    }
};

TEST_F(LabWindowTextsTest, LabsTasksAndCountsFitInBothLanguages) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        for (const auto& [id, row] : DataConfig::labs()) {
            EXPECT_TRUE(fits(field("LaboratoryWin_win", "name"), row.name()));
            EXPECT_TRUE(fits(field("LaboratoryWin_win", "tip"), row.desc()));
            EXPECT_TRUE(fits(field("LabTaskUI_head", "labName"), row.name()));
            EXPECT_TRUE(fits(field("LabTaskUI_btnActivate", "title"), std::to_string(row.unlock_need)));
            EXPECT_TRUE(fits(field("CongratulationWin_win", "name"), row.name()));
        }
        for (std::string_view key : PlayerLabTask::keys) {
            const DOLabTask* task = DataConfig::GetTask(key);
            ASSERT_NE(task, nullptr) << key;
            EXPECT_TRUE(
                fits(field("LabTaskUI_item", "desc"), task->desc().empty() ? task->name() : task->desc()));
            EXPECT_TRUE(fits(field("LabTaskUI_item", "award"), "x" + std::to_string(task->award)));
            EXPECT_TRUE(fits(field("LabTaskUI_item", "awardCashPoint"),
                             "x" + LargeNum::ToShortString(uint64_t(task->cash_point))));
            EXPECT_TRUE(fits(field("LabTaskUI_item", "progName"),
                             LabTaskList::ProgressText(task->amount, task->amount)));
        }
        // The widest counts: a bottle count of five digits, a progress in the short form.
        EXPECT_TRUE(fits(field("LabTaskUI_energy", "title"), "99999"));
        EXPECT_TRUE(
            fits(field("LabTaskUI_item", "progName"), LabTaskList::ProgressText(999990000, 999990000)));
        EXPECT_TRUE(fits(field("LabTaskUI_task", "freeTimeLeft"),
                         fmt::format(fmt::runtime(GameStrings::Get("freeEnergyBottleTimes")), 3, 3)));
        EXPECT_TRUE(fits(field("LabTaskUI_btnFree", "title"), "x2"));
    }
}

} // namespace
} // namespace Tankorb
