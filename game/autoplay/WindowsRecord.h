// The windows a run opened, in the order they opened: the class name of every window of the game
// that announces its opening ("WINDOW_OPENED", whose sender is the window), read from the window's
// own dynamic type. The service windows that come and go around the game's windows (the loading
// window of every scene change, floating tips) are left out; the desktop's ad views are not
// windows and never announce themselves.
//
// Subscribed from construction to destruction; the run report lists windows().
#pragma once

#include <string>
#include <vector>

namespace Tankorb {

class BaseWindow;

class WindowsRecord {
public:
    WindowsRecord();
    ~WindowsRecord();
    WindowsRecord(const WindowsRecord&) = delete;
    WindowsRecord& operator=(const WindowsRecord&) = delete;

    // Adds `window` unless it is a service window.
    void Record(const BaseWindow& window);
    [[nodiscard]] const std::vector<std::string>& windows() const { return windows_; }

    // The unqualified name of the window's class ("BattleResultSuccWin").
    [[nodiscard]] static std::string ClassNameOf(const BaseWindow& window);
    // The loading window and floating tips.
    [[nodiscard]] static bool IsServiceWindow(const BaseWindow& window);

private:
    std::vector<std::string> windows_;
};

} // namespace Tankorb
