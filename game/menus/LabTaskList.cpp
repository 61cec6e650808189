/*
 * Turns the task book into sorted rows, draws them, and forwards claims and free-bottle videos as
 * award events. refreshInfos takes a snapshot of the book into infos, and refreshList has the list
 * draw it through renderItem. A claim checks the live book again, dispatches the event and takes a
 * new snapshot. The video offer runs beside this: readiness from the ad component and the bottles
 * left today together decide whether the button shows.
 */
#include "game/menus/LabTaskList.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/LabTaskAwardInfo.h"
#include "game/player/LargeNum.h"
#include "game/player/PlayerFreeEnergyBottle.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"
#include "uikit/UiProgressBar.h"

#include <algorithm>
#include <fmt/format.h>

namespace Tankorb {
namespace {

// The group a row sorts in: rewards waiting, then counting, then rewarded.
int labTaskListGroup(PlayerLabTask::State state) {
    switch (state) {
    case PlayerLabTask::State::DONE:
        return 0;
    case PlayerLabTask::State::DOING:
        return 1;
    case PlayerLabTask::State::GOT_AWARD:
        return 2;
    }
    // Reached only by a value outside the enum, which then sorts among the counting tasks.
    return 1;
}

// The key a claim button stands for, kept in the button's data by the row renderer.
struct LabTaskListButtonKey {
    // A type of its own lets any_cast tell this key from other data a button might hold.
    std::string key;
};

} // namespace

LabTaskList::LabTaskList(uikit::UiObject* o) : BaseComponent(o) {
    if (uikit::UiObject* l = GetChild("taskList"))
        list = l->as<uikit::UiList>();
    btnPlay = GetChild("btnPlay");
    freeTimeLeft = GetChild("freeTimeLeft");
    if (list)
        list->setItemRenderer([this](int index, uikit::UiObject& item) { renderItem(index, item); });

    if (btnPlay) {
        btnPlay->setText(fmt::format("x{}", PlayerFreeEnergyBottle::NUM_EACH_TIME));
        ad = AddComp(new AD_VideoButtion(
            btnPlay, std::string(AdNames::VIDEO_FREE_ENERGY_BOTTLE),
            [this](bool watched) { onFreeVideoPlayed(watched); },
            [this](bool ready) { onFreeVideoReady(ready); }));
        ad->AutoRefresh();
    }
    // Called even if the ad component has reported nothing yet: videoReady_ starts false, so the
    // button begins hidden.
    refreshFreeBottles();
    // The event redraws the rows from the snapshot in infos; states, amounts and order change only
    // through refreshInfos.
    AddEventListener(GameEvents::PLAYER_INFO_UPDATED, EventListener::Of<&LabTaskList::refreshList>(this));
    refreshInfos();
}

std::string LabTaskList::ProgressText(uint64_t amount, uint64_t target) {
    // The target alone picks the form, so both sides match: 250 of 100000 reads "250/100000",
    // while a target of 100001 puts both numbers in the short form.
    if (target <= PLAIN_TARGET_MAX)
        return std::to_string(amount) + "/" + std::to_string(target);
    return LargeNum::ToShortString(amount) + "/" + LargeNum::ToShortString(target);
}

std::vector<LabTaskList::TaskInfo> LabTaskList::BuildInfos() {
    const PlayerLabTask* book = PlayerLabTask::doing();
    std::vector<TaskInfo> rows;
    for (std::string_view key : PlayerLabTask::keys) {
        const DOLabTask* task = DataConfig::GetTask(key);
        if (!task)
            continue;
        TaskInfo row;
        row.task = task;
        row.state = book ? book->GetState(key) : PlayerLabTask::State::DOING;
        row.amount = book ? book->GetAmount(key) : 0;
        row.progText = ProgressText(row.amount, task->amount);
        // A target of 0 is reached by any amount.
        row.progress = task->amount > 0 ? double(row.amount) / double(task->amount) : 1.0;
        rows.push_back(std::move(row));
    }
    // Stable: rows of equal progress keep the book's key order.
    std::stable_sort(rows.begin(), rows.end(), [](const TaskInfo& a, const TaskInfo& b) {
        // The group outweighs progress: counting 0.4, rewarded 1.0, counting 0.9 and waiting 1.0
        // come out as waiting, counting 0.9, counting 0.4, rewarded.
        const int ga = labTaskListGroup(a.state);
        const int gb = labTaskListGroup(b.state);
        if (ga != gb)
            return ga < gb;
        // Progress is not capped here, so 30 of 10 counts as 3.0 and sorts above an exact 1.0;
        // only the bar limits it.
        return a.progress > b.progress;
    });
    return rows;
}

void LabTaskList::refreshInfos() {
    infos = BuildInfos();
    refreshList();
}

void LabTaskList::refreshList() {
    if (!list || hasDispose)
        return;
    if (list->numItems() == static_cast<int>(infos.size()))
        list->refreshItems();
    else
        list->setNumItems(static_cast<int>(infos.size()));
}

void LabTaskList::renderItem(int index, uikit::UiObject& item) {
    if (index < 0 || index >= static_cast<int>(infos.size()))
        return;
    const TaskInfo& row = infos[static_cast<size_t>(index)];
    const DOLabTask& task = *row.task;
    // The table names each task; a description, where one is written, says more.
    if (uikit::UiObject* desc = GetChild(&item, "desc"))
        desc->setText(task.desc().empty() ? task.name() : task.desc());
    if (uikit::UiObject* award = GetChild(&item, "award"))
        award->setText(fmt::format("x{}", task.award));
    if (uikit::UiObject* cash = GetChild(&item, "awardCashPoint"))
        cash->setText(
            fmt::format("x{}", LargeNum::ToShortString(static_cast<uint64_t>(std::max(task.cash_point, 0)))));
    auto* itemComp = item.as<uikit::UiComponent>();
    // A task's cash points show while the cash layer is on.
    if (uikit::UiController* cashpoint = itemComp ? itemComp->getController("cashpoint") : nullptr)
        cashpoint->setSelectedIndex(PlayerCashPoint::isEnabled && task.cash_point > 0 ? 1 : 0);

    int page = ROW_DOING;
    if (row.state == PlayerLabTask::State::DONE)
        page = ROW_DONE;
    else if (row.state == PlayerLabTask::State::GOT_AWARD)
        page = ROW_GOT_AWARD;
    if (uikit::UiController* state = itemComp ? itemComp->getController("state") : nullptr)
        state->setSelectedIndex(page);

    // The share is scaled to the bar's own maximum: 0.25 on a bar up to 100 sets 25, and anything
    // past the target stops at 100.
    if (uikit::UiObject* o = GetChild(&item, "prog"))
        if (auto* bar = o->as<uikit::UiProgressBar>())
            bar->setValue(static_cast<float>(std::min(row.progress, 1.0) * double(bar->max())));
    if (uikit::UiObject* progName = GetChild(&item, "progName"))
        progName->setText(row.progText);
    if (uikit::UiObject* button = GetChild(&item, "btnGetAward")) {
        // Has to be read before the key is written. The first drawing of a button attaches its
        // click handler; later ones only replace the key, so a refresh adds no second handler and
        // a reused row claims the task it now shows.
        const bool bound = button->data().has_value();
        button->data() = LabTaskListButtonKey{task.key};
        if (!bound)
            button->onClick([this, button] { onClickGetAward(*button); });
    }
}

void LabTaskList::onClickGetAward(uikit::UiObject& button) {
    const auto* bound = std::any_cast<LabTaskListButtonKey>(&button.data());
    if (!bound || hasDispose)
        return;
    const std::string key = bound->key;
    // Only a task whose reward waits pays: a stale row (tapped twice in a frame) sends nothing.
    const PlayerLabTask* book = PlayerLabTask::doing();
    if (!book || book->GetState(key) != PlayerLabTask::State::DONE)
        return;
    uikit::UiObject* row = button.parent();
    LabTaskAwardInfo info{row ? GetChild(row, "award/icon") : nullptr, key};
    // Paying is left to the event's listeners, so the rows are built again only after the
    // dispatch, when the book can show the new state. A listener may also dispose this list, hence
    // the check in between.
    DispatchEvent(GameEvents::LAB_TASK_GET_AWARD, info);
    if (hasDispose)
        return;
    refreshInfos();
}

void LabTaskList::onFreeVideoReady(bool ready) {
    videoReady_ = ready;
    refreshFreeBottles();
}

void LabTaskList::refreshFreeBottles() {
    // Both conditions must hold: a ready video with 0 bottles left, or bottles left without a
    // video, hides the button and empties the text.
    const int left = PlayerFreeEnergyBottle::inst().GetTimesInfo();
    const bool offer = videoReady_ && left > 0;
    if (freeTimeLeft) {
        std::string text;
        if (offer) {
            // The pattern comes from the language strings and is parsed at run time, so a
            // malformed one throws; the plain "left/total" form then stands in.
            try {
                text = fmt::format(fmt::runtime(GameStrings::Get("freeEnergyBottleTimes")), left,
                                   PlayerFreeEnergyBottle::TIMES_EVERY_DAY);
            } catch (const fmt::format_error&) {
                text = std::to_string(left) + "/" + std::to_string(PlayerFreeEnergyBottle::TIMES_EVERY_DAY);
            }
        }
        freeTimeLeft->setText(text);
    }
    if (btnPlay)
        btnPlay->setVisible(offer);
}

void LabTaskList::onFreeVideoPlayed(bool watched) {
    if (!watched || hasDispose)
        return;
    // Hidden before the bottles are requested, so the button stays away if none are left;
    // otherwise the refresh at the end decides.
    if (btnPlay)
        btnPlay->setVisible(false);
    if (!PlayerFreeEnergyBottle::inst().DoGet())
        return; // none left today: nothing was paid, so nothing flies
    // The hidden button still has its place in the view, so its icon can serve as the start of the
    // flight. The empty key marks a reward that no task pays.
    LabTaskAwardInfo info{btnPlay ? GetChild(btnPlay, "title/icon") : nullptr, {}};
    DispatchEvent(GameEvents::LAB_TASK_GET_AWARD, info);
    if (hasDispose)
        return;
    // The watcher reports only changes of readiness: the offer follows its last answer, so the
    // button comes back at once while a video is ready and bottles are left.
    videoReady_ = ad && ad->isReady();
    refreshFreeBottles();
}

LabTaskList::Area LabTaskList::getGuideArea() const {
    if (!list || list->numItems() == 0)
        return {};
    // Child 0 is the first row in display order, so a waiting reward is highlighted if there is
    // one. Converting both corners gives the size as seen on screen: (40, 100) to (360, 190) is
    // 320 by 90.
    const uikit::UiObject* first = list->getChildAt(0);
    const glm::vec2 from = first->localToGlobal({0.0f, 0.0f});
    const glm::vec2 to = first->localToGlobal(first->size());
    return {from, to - from};
}

} // namespace Tankorb
