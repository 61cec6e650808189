// The cash-task list ("HongbaoTaskWinUI", top-most layer, modal, no animations): every task not
// claimed yet, nearly done ones first (the first TOP_DOING_COUIT of them, topped up from the
// front of the rest), then the done ones, then the others. A done task is claimed with "btnGet",
// or with "btnGetAd" after a video ("add_vice_mfzs") when the task asks for one; claiming shows
// the task's packet (HongbaoTaskCashWin) and credits the reward. "btnGo" closes the list and goes
// where the task is done.
//
// Rows ("HongbaoTaskWin_item"): "taskId" (test builds only), "desc", "reward", progress bar
// "prog", controller "state" (0 counting, 1 claim, 2 claim after a video), buttons "btnGo",
// "btnGet", "btnGetAd".
#pragma once

#include "game/cash/CashTaskInfo.h"
#include "game/ui/BaseWindow.h"

#include <optional>
#include <vector>

namespace Tankorb {

class AD_VideoButtion;

class HongbaoTaskWin : public BaseWindow {
public:
    static constexpr int TOP_DOING_COUIT = 3;

    HongbaoTaskWin();

    // The rows of `tasks` (sorted by task id) in the order the list shows them; claimed tasks
    // are left out.
    [[nodiscard]] static std::vector<CashTaskInfo> OrderTasks(const std::vector<CashTaskInfo>& tasks);
    // Closes the list and goes where `info`'s task is done, by its judge_type.
    void onClickGo(const CashTaskInfo& info);
    // Claims a done task: its packet, the credit, the row gone.
    void onClickGet(const CashTaskInfo& info);
    // The same after a watched video; without a ready video a tip.
    void onClickGetAd(const CashTaskInfo& info);

    // The rows shown, in order.
    std::vector<CashTaskInfo> rows;
    AD_VideoButtion* btnVideo = nullptr;

private:
    void onUIComplete();
    void refreshList();
    void renderRow(int index, uikit::UiObject& item);
    void onAdPlayed(bool watched);

    std::optional<CashTaskInfo> pendingAd_;
};

} // namespace Tankorb
