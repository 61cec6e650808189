// Connects the models below the cash windows to them: the newcomer packet of PlayerCashPoint
// opens HongbaoInitWin (or its overseas twin), a lab task with cash points opens
// HongbaoLabTaskWin. Called once at start-up, when the UI exists (and by tests of the windows).
#pragma once

namespace Tankorb {

class HongbaoWindows {
public:
    HongbaoWindows() = delete;

    static void Install();
};

} // namespace Tankorb
