// The points packet: its points are the player's as soon as it shows, a watched video credits
// them once more, and opening ends with the award burst, which closes the packet.
#include "game/cash/HongbaoGoldWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/HongbaoAwardGoldWin.h"
#include "game/cash/HongbaoBg.h"
#include "game/cash/HongbaoLabTaskWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/player/PlayerLabTask.h"
#include "support/CashWindowFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Tankorb {
namespace {

class HongbaoGoldWinTest : public testsupport::CashWindowFixture {
protected:
    // Reaches the single shared balance. It outlives any one window or table row, so the tests set
    // a known amount before they open a packet.
    static PlayerCashPoint& cp() { return PlayerCashPoint::inst(); }
};

TEST_F(HongbaoGoldWinTest, ThePointsAreCreditedWhenThePacketShows) {
    struct Case {
        const char* name;
        bool open;
        bool watched;
        int points;    // after the window is gone
        bool reported; // to the close callback
    };
    // Each row starts from 1000 and opens a packet of 2000. Showing it gives 1000 + 2000 = 3000,
    // and only a video watched to the end adds the same 2000 again, for 5000.
    const Case cases[] = {
        {"closed unopened", false, false, 3000, false},
        {"opened after a video left early: still closed", false, true, 3000, false},
        {"opened after a watched video", true, true, 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cp().set_amount(1000);
        // The flag settles how the video ends: true lets it count as watched, false makes it one
        // left early. It has no effect on the first row, which never taps the open button.
        ads({std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK)}, c.open);
        std::optional<bool> result;
        auto* w = new HongbaoGoldWin(2000, std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK),
                                     [&](bool opened) { result = opened; });
        play(0.2f);
        EXPECT_EQ(cp().amount(), 3000) << "credited at once";
        // The label shows the packet's own 2000, not the new balance of 3000.
        EXPECT_EQ(w->GetChild("amount")->text(), "[img]ui://Tankorb/tb_jinzhuan[/img]2000");
        // 2000 points shown as 0.02 yuan means 100000 points to the yuan.
        EXPECT_EQ(w->GetChild("tipCashAmount")->text(), "约0.02元");
        if (c.watched) {
            tapChild(*w, "bg/btnOpen");
            play(static_cast<float>(kVideoSeconds) + 0.5f);
        }
        if (c.open) {
            ASSERT_NE(one<HongbaoAwardGoldWin>(), nullptr);
            // The burst shows both credits together, 2000 + 2000, although the video itself adds
            // only the second 2000 to the balance.
            EXPECT_EQ(one<HongbaoAwardGoldWin>()->GetChild("amount")->text(), "x4000");
            play(HongbaoAwardGoldWin::SECONDS_SHOW + 0.4f);
        } else {
            // The close button is tapped only once its delay has passed. The opened row needs no
            // tap, because the end of the burst closes the packet.
            play(HongbaoBg::DELAY_SHOW_CLOSE);
            tapChild(*w, "bg/btnClose");
            play(0.4f);
        }
        EXPECT_TRUE(open<HongbaoGoldWin>().empty());
        EXPECT_EQ(cp().amount(), c.points);
        // Comparing optionals also proves that the callback ran: if it had not, the result would
        // be empty and would equal neither true nor false.
        EXPECT_EQ(result, std::optional<bool>(c.reported));
        // Clears the windows before the next row, whose lookups by type should find only its own.
        BaseWindow::DisposeAll();
    }
}

TEST_F(HongbaoGoldWinTest, ASecondTapWhileTheVideoPlaysAsksForNoSecondVideo) {
    cp().set_amount(0);
    ads({std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK)});
    auto* w = new HongbaoGoldWin(1000, std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK), {});
    play(0.2f);
    // The second tap comes straight to the button (the desktop's video view would take it).
    w->onClickOpen();
    play(0.1f);
    w->onClickOpen();
    play(static_cast<float>(kVideoSeconds) + 0.5f);
    // Starting from zero, the show gives 1000 and one video gives 1000. A second credited video
    // would make it 3000.
    EXPECT_EQ(cp().amount(), 2000) << "shown once, doubled once";
    int asked = 0;
    for (const std::string& line : logLines())
        asked += line.find("onClickMe adName: boat_mfzs") != std::string::npos ? 1 : 0;
    EXPECT_EQ(asked, 1) << "one video asked of the platform";
}

TEST_F(HongbaoGoldWinTest, AFinishedLabTaskOpensThePointsPacketWhileTheCashLayerIsOn) {
    // The opener is a replaceable hook, so it is checked for being set before the next lines call
    // it.
    ASSERT_TRUE(PlayerLabTask::openLabTaskCashWindow);
    cp().set_amount(0);
    PlayerLabTask::openLabTaskCashWindow(1500);
    play(0.2f);
    EXPECT_NE(one<HongbaoLabTaskWin>(), nullptr);
    // No button has been tapped here, so the whole 1500 comes from the packet being shown.
    EXPECT_EQ(cp().amount(), 1500);
}

} // namespace
} // namespace Tankorb
