/*
 * Gathers what happened between its construction and the call to report(). The constructor takes
 * the diamonds, records the windows already open and listens for cleared chapters; report() sets
 * these beside the player's values at that moment. It therefore has to be created before the run
 * changes anything.
 */
#include "app/RunRecord.h"

#include "game/events/EventListener.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerSignIn.h"
#include "game/ui/BaseWindow.h"

#include <algorithm>
#include <array>
#include <utility>

namespace app {
namespace {

// Names the listener together with its owner; adding and removing must use the same name.
constexpr const char* kClearListener = "runRecordClear";

// The windows that end a run, and the result each stands for.
constexpr std::array<std::pair<const char*, const char*>, 4> kResultWindows{{
    {"BattleResultSuccWin", "success"},
    {"BattleResultFailWin", "fail"},
    {"BattleResultModeEndlessWin", "endless"},
    {"BattleResultModeTiaoZhanWin", "tz"},
}};

} // namespace

RunRecord::RunRecord() : diamondsBefore_(Tankorb::PlayerData::me().diamond.ToString()) {
    // The windows start-up opened (the newcomer packet opens with the first main screen) count
    // as opened in the run.
    for (const Tankorb::BaseWindow* window : Tankorb::BaseWindow::OpenWindows())
        windows_.Record(*window);
    Tankorb::EventManager::GetInstance().AddEventListener(
        Tankorb::GameEvents::CHAPTER_CLEAR,
        Tankorb::EventListener::Bind(this, kClearListener, [this](const std::any&) { ++chaptersCleared_; }));
}

// The registered callback captures this object, so it must be removed before the object goes. The
// same owner and name are bound again, with an empty callback since this one is only for the
// removal.
RunRecord::~RunRecord() {
    Tankorb::EventManager::GetInstance().RemoveEventListener(
        Tankorb::GameEvents::CHAPTER_CLEAR, Tankorb::EventListener::Bind(this, kClearListener, {}));
}

// Searches from the newest window back, so the last result window decides: a fail window, then a
// success window, then some other window gives "success". With no result window the answer is
// "none".
std::string RunRecord::ResultOf(const std::vector<std::string>& windows) {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        for (const auto& [window, result] : kResultWindows)
            if (*it == window)
                return result;
    return "none";
}

nlohmann::json RunRecord::report() const {
    return {
        {"windows", windows()},
        {"chaptersCleared", chaptersCleared_},
        {"runResult", ResultOf(windows())},
        {"diamondsBefore", diamondsBefore_},
        {"diamondsAfter", Tankorb::PlayerData::me().diamond.ToString()},
        {"windowCounts", WindowCounts(windows())},
        {"exp", Tankorb::PlayerData::me().exp},
        {"signedDays", Tankorb::PlayerSignIn::inst().signedDayCount()},
        {"tanksUnlocked", Tankorb::PlayerData::me().unlockTankId},
        {"labsActivated", LabsActivated()},
        {"windowsOpen", Tankorb::BaseWindow::OpenCount()},
    };
}

std::map<std::string, int> RunRecord::WindowCounts(const std::vector<std::string>& windows) {
    std::map<std::string, int> counts;
    // A name seen for the first time starts at 0, so windows A, B, A give A 2 and B 1.
    for (const std::string& window : windows)
        ++counts[window];
    return counts;
}

int RunRecord::LabsActivated() {
    // The first lab is the player's from the start; the others count once activated.
    const std::vector<Tankorb::PlayerLab::Info>& labs = Tankorb::PlayerLab::inst().infos;
    // The start moves past the first lab only when there is one, as stepping beyond the end of an
    // empty list is undefined. Three labs with only the last locked give 1.
    return static_cast<int>(std::count_if(labs.begin() + (labs.empty() ? 0 : 1), labs.end(),
                                          [](const Tankorb::PlayerLab::Info& lab) { return !lab.isLocked; }));
}

} // namespace app
