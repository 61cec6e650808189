// What a run of the program did, for its report: the windows it opened (WindowsRecord; those
// already open when the record begins count too), the
// chapters cleared, the run's result read from the result window that opened last, and the
// diamond balance when the record began and at the end. Made after start-up (the player's data
// is read) and kept until the report is written.
#pragma once

#include "game/autoplay/WindowsRecord.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

class RunRecord {
public:
    RunRecord();
    ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    [[nodiscard]] const std::vector<std::string>& windows() const { return windows_.windows(); }
    [[nodiscard]] int chaptersCleared() const { return chaptersCleared_; }
    // "success" (a normal level won), "fail" (lost), "endless" or "tz" (that mode's result), or
    // "none" when no result window opened.
    [[nodiscard]] static std::string ResultOf(const std::vector<std::string>& windows);

    // How many times each window class opened.
    [[nodiscard]] static std::map<std::string, int> WindowCounts(const std::vector<std::string>& windows);
    // Labs the player activated (the first lab, given from the start, does not count).
    [[nodiscard]] static int LabsActivated();

    // windows, chaptersCleared, runResult, diamondsBefore, diamondsAfter (the balance now),
    // windowCounts, and the player's exp, signedDays (days of the sign-in ladder), tanksUnlocked
    // (the highest tank unlocked), labsActivated and windowsOpen (windows open at the end).
    [[nodiscard]] nlohmann::json report() const;

private:
    Tankorb::WindowsRecord windows_;
    int chaptersCleared_ = 0;
    std::string diamondsBefore_;
};

} // namespace app
