// The main screen. Its content (the player panel, the tank stand, the start buttons and the
// return-from-battle sequence) is built on the UI toolkit; for now it is the screen object that
// start-up and every return from battle create.
#pragma once

namespace Tankorb {

class MainUI {
public:
    MainUI();
    ~MainUI();
    MainUI(const MainUI&) = delete;
    MainUI& operator=(const MainUI&) = delete;

    // The open main screen, or null.
    [[nodiscard]] static MainUI* inst();
};

} // namespace Tankorb
