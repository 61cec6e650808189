// The texts the red-packet windows' code puts in fit their boxes in both languages with the real
// fonts: the occasions' captions, the widest amounts in yuan and USD, the withdrawal hints, the
// points' money, every cash task's name, and the main screen's balance and hints.
#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "game/cash/HongbaoFormat.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/i18n/GameStrings.h"
#include "game/ui/BaseSprite.h"
#include "support/TextFit.h"
#include "support/WindowTextsFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiLabel.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tankorb {
namespace {

// For each language the test pairs a text field of a window component with a string the game
// writes into it, then asks FitsItsBox about each pair. Fixed captions come from GameStrings,
// amounts from HongbaoFormat and task texts from DataConfig, so a change to a translation, a
// format string, a config row or a box size can break it. The fixture provides the language switch
// and the field lookup. A separate plain test pins the number formats that these amounts are built
// from.
class HongbaoWindowTextsTest : public testsupport::WindowTextsFixture {
protected:
};

TEST_F(HongbaoWindowTextsTest, WhatThePacketsWriteFitsInBothLanguages) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        // The list is built anew after useLanguage, so no string or field of the other language is
        // carried over.
        std::vector<std::pair<const uikit::UiTextField*, std::string>> texts;
        for (const char* key : {"hbTipLevelUp", "hbTipStage", "hbTipRecord", "hbTipNewTank", "hbTipTask"}) {
            texts.emplace_back(field("HongbaoCashWin_win", "tipMsg"), GameStrings::Get(key));
            texts.emplace_back(field("HwHongbaoCollectWin_win", "tipMsg"), GameStrings::Get(key));
        }
        // The amount field shows either a caption or a number, so its box has to hold these words
        // as well as the figures below.
        for (const char* key : {"hbCaptionCash", "hbCaptionNewcomer"}) {
            texts.emplace_back(field("HongbaoCashWin_win", "amount"), GameStrings::Get(key));
            texts.emplace_back(field("HwHongbaoCollectWin_win", "amount"), GameStrings::Get(key));
        }
        // The widest values: a special packet on a server limit of 100 yuan, the caps.
        texts.emplace_back(field("HongbaoCashWin_win", "amount"), HongbaoFormat::PacketYuan(28.88f));
        texts.emplace_back(field("HwHongbaoCollectWin_win", "amount"), HongbaoFormat::PacketUsd(28.88f));
        texts.emplace_back(field("HongbaoCashOpenedWin_win", "amount"), HongbaoFormat::UpTo2(88.88f) + "元");
        texts.emplace_back(field("HongbaoCashOpenedWin_win", "amountTotal"), HongbaoFormat::UpTo2(99.99f));
        texts.emplace_back(field("HongbaoTipNeed", "title"), HongbaoFormat::Fill("fmtTipCashFull", "100"));
        texts.emplace_back(field("HongbaoTipNeed", "desc"), HongbaoFormat::Fill("fmtTipCashNeeded", "99.99"));
        // The icon tag is part of the measured string because the field receives icon and number
        // as one text.
        texts.emplace_back(field("HongbaoGoldWin_win", "amount"),
                           "[img]ui://Tankorb/tb_jinzhuan[/img]" +
                               std::to_string(2 * PlayerCashPoint::MAX_AMOUNT));
        texts.emplace_back(field("HongbaoGoldWin_win", "tipCashAmount"),
                           HongbaoFormat::Fill("fmtCashOfPoint", "0.8"));
        texts.emplace_back(field("HongbaoAwardGoldWin_win", "amount"), "x80000");
        texts.emplace_back(field("MainUI_cashPoint", "amount"), HongbaoFormat::F2(99.99f) + "元");
        texts.emplace_back(field("MainUI_cashTip", "title"),
                           HongbaoFormat::Fill("fmtTipCashNeededInt", "100"));
        texts.emplace_back(field("MainUI_hwBalance", "title"), HongbaoFormat::F2(99.99f));
        texts.emplace_back(field("HongbaoRecordWin_item", "time"), "2024-12-31 23:59:59");
        texts.emplace_back(field("HongbaoRecordWin_item", "jine"), "100.00");
        // The rows come from the loaded task config, so a new task is measured without touching
        // this test. A task with an empty desc is measured by its name.
        for (const auto& [id, task] : DataConfig::cashTasks()) {
            texts.emplace_back(field("HongbaoTaskWin_item", "desc"),
                               task.desc().empty() ? task.name() : task.desc());
            texts.emplace_back(field("HongbaoTaskWin_item", "reward"),
                               "+" + HongbaoFormat::UpTo2(task.reward_cash) + "元");
        }
        for (const auto& [f, text] : texts) {
            // An empty string would fit in any box and hide a missing text, so it ends the test at
            // once. A misfit is only recorded, and one run lists them all.
            ASSERT_FALSE(text.empty());
            EXPECT_TRUE(testsupport::FitsItsBox(f, text));
        }
    }
}

// F2 keeps two decimals, while UpTo2 drops trailing zeros: 0.5 gives 0.50 and 0.5. Both round a
// half upwards, as 0.125, exact in binary, becomes 0.13.
TEST(HongbaoFormat, AmountsFollowTheFormatStrings) {
    struct Case {
        float yuan;
        const char* f2;
        const char* upTo2;
    };
    const Case cases[] = {
        {1.08f, "1.08", "1.08"},    {0.5f, "0.50", "0.5"},       {5.0f, "5.00", "5"},
        {0.0f, "0.00", "0"},        {12.345f, "12.35", "12.35"}, {0.125f, "0.13", "0.13"},
        {28.04f, "28.04", "28.04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yuan);
        EXPECT_EQ(HongbaoFormat::F2(c.yuan), c.f2);
        EXPECT_EQ(HongbaoFormat::UpTo2(c.yuan), c.upTo2);
    }
    // The packet amounts keep both decimals and set the unit in its own size tag, 30 for yuan and
    // 35 for USD.
    EXPECT_EQ(HongbaoFormat::PacketYuan(1.08f), "1.08[size=30]元[/size]");
    EXPECT_EQ(HongbaoFormat::PacketUsd(0.3f), "0.30[size=35]USD[/size]");
}

} // namespace
} // namespace Tankorb
