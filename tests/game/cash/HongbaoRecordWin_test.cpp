// The withdrawal history: one row per record as the server sent it, the empty page without any,
// and the earn-money page's two effects.
#include "game/cash/HongbaoRecordWin.h"

#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoEffects.h"
#include "game/cash/HongbaoZhuanqianWin.h"
#include "game/core/AssetNames.h"
#include "support/CashWindowFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class HongbaoRecordWinTest : public testsupport::CashWindowFixture {};

TEST_F(HongbaoRecordWinTest, EachRecordIsARowAsTheServerSentIt) {
    struct Case {
        const char* name;
        std::vector<TixianHistory> records;
    };
    TixianHistory first;
    first.date = "2024-05-01 10:00";
    first.amount = "0.3";
    first.desc = "新人提现";
    TixianHistory second;
    second.date = "2024-05-03 18:30";
    second.amount = "30";
    // An empty description must still give a row with empty text, and not drop the record.
    second.desc = "";
    for (const Case& c : {Case{"none", {}}, Case{"two", {first, second}}}) {
        SCOPED_TRACE(c.name);
        // The records are shared static data and the window is given no arguments, so they have to
        // be in place before it is built.
        HongbaoData::tixianRecords = c.records;
        auto* w = new HongbaoRecordWin();
        play(0.2f);
        // Page 1 of the controller is the empty page and page 0 the list. The next check makes
        // sure that the page switch really changes what is visible.
        EXPECT_EQ(w->comp->getController("noRecord")->selectedIndex(), c.records.empty() ? 1 : 0);
        EXPECT_EQ(w->GetChild("empty")->shown(), c.records.empty());
        auto* list = dynamic_cast<uikit::UiList*>(w->GetChild("list"));
        ASSERT_NE(list, nullptr);
        // A wrong count stops the test here, before the loop asks the list for rows by index. With
        // no records the loop does not run at all.
        ASSERT_EQ(list->numItems(), static_cast<int>(c.records.size()));
        for (size_t i = 0; i < c.records.size(); ++i) {
            auto* row = list->getChildAt(i)->as<uikit::UiComponent>();
            // Texts are compared unchanged: the amount "0.3" gets no currency sign or padding, and
            // the date is not reformatted. Rows keep the order of the records.
            EXPECT_EQ(row->getChild("time")->text(), c.records[i].date);
            EXPECT_EQ(row->getChild("jine")->text(), c.records[i].amount);
            EXPECT_EQ(row->getChild("desc")->text(), c.records[i].desc);
        }
        // Closing at the end of each case lets the next one build its window from the new records
        // with no old window open.
        tapChild(*w, "btnClose");
        play(0.2f);
        EXPECT_TRUE(open<HongbaoRecordWin>().empty());
    }
}

TEST_F(HongbaoRecordWinTest, TheEarnMoneyPageShowsItsTwoEffects) {
    auto* w = new HongbaoZhuanqianWin();
    play(0.2f);
    // Stops the test before the next two lines go through a null pointer.
    ASSERT_NE(w->effects, nullptr);
    // Each effect is looked up by the placeholder it sits in, so two effects in swapped places
    // would fail even though both are shown.
    EXPECT_EQ(w->effects->shownIn(w->GetChild("effect1")), AssetNames::EFFECT_HB_ZHUANQIAN_1);
    EXPECT_EQ(w->effects->shownIn(w->GetChild("effect2")), AssetNames::EFFECT_HB_ZHUANQIAN_2);
    tapChild(*w, "btnClose");
    play(0.2f);
    EXPECT_TRUE(open<HongbaoZhuanqianWin>().empty());
}

} // namespace
} // namespace Tankorb
