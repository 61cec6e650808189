// The task book of the lab being activated, as a list on the task screen's child "task": one row
// per task key (in the book's key order), sorted so that the rewards waiting come first, then the
// tasks still counting, then those already rewarded, each group by progress, highest first. A row
// shows the task, its bottle reward, and its progress bar, its claim button ("btnGetAward", which
// sends "LAB_TASK_GET_AWARD") or its claimed mark.
//
// Above the list, "btnPlay" is the video of free bottles ("mission_mfzs"): shown while a video is
// ready and free bottles are left today, with "freeTimeLeft" saying how many.
#pragma once

#include "game/player/PlayerLabTask.h"
#include "game/ui/BaseComponent.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace uikit {
class UiList;
class UiObject;
} // namespace uikit

namespace Tankorb {

class AD_VideoButtion;
struct DOLabTask;

class LabTaskList : public BaseComponent {
public:
    struct TaskInfo {
        const DOLabTask* task = nullptr; // DataConfig's row, valid until its reset
        PlayerLabTask::State state = PlayerLabTask::State::DOING;
        uint64_t amount = 0;
        std::string progText;
        double progress = 0.0; // amount / target
    };
    // A box in global UI coordinates.
    struct Area {
        glm::vec2 position{0.0f};
        glm::vec2 size{0.0f};
    };

    // Pages of a row's controller "state".
    static constexpr int ROW_DOING = 0;
    static constexpr int ROW_DONE = 1;
    static constexpr int ROW_GOT_AWARD = 2;
    // Targets above this show their progress in the short form of large numbers.
    static constexpr uint64_t PLAIN_TARGET_MAX = 100000;

    // Binds the task screen's child "task" (may be null: then nothing is shown).
    explicit LabTaskList(uikit::UiObject* obj);

    // The rows of the active task book in display order (every key of the book with a row in
    // the configuration; a key without one cannot be shown). Without a book every task counts
    // from 0.
    [[nodiscard]] static std::vector<TaskInfo> BuildInfos();
    // "amount/target": plain digits up to PLAIN_TARGET_MAX, the short form above it.
    [[nodiscard]] static std::string ProgressText(uint64_t amount, uint64_t target);

    // Builds the rows again and shows them.
    void refreshInfos();
    // Shows the rows again as they are.
    void refreshList();
    // The free-bottle video's text and button.
    void refreshFreeBottles();
    // Where the first row stands on screen (the tutorial's highlight); empty without rows.
    [[nodiscard]] Area getGuideArea() const;

    std::vector<TaskInfo> infos;
    uikit::UiList* list = nullptr; // "taskList"
    uikit::UiObject* btnPlay = nullptr;
    uikit::UiObject* freeTimeLeft = nullptr;
    AD_VideoButtion* ad = nullptr; // a child component

private:
    void renderItem(int index, uikit::UiObject& item);
    void onClickGetAward(uikit::UiObject& button);
    void onFreeVideoReady(bool ready);
    void onFreeVideoPlayed(bool watched);

    bool videoReady_ = false;
};

} // namespace Tankorb
