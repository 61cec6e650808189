// The windows a run opened, in the order they opened: the class name of every window of the game
// that announces its opening ("WINDOW_OPENED", whose sender is the window), read from the window's
// own dynamic type. The service windows that come and go around the game's windows (the loading
// window of every scene change, floating tips) are left out; the desktop's ad views are not
// windows and never announce themselves.
//
// A window may announce itself while it is still being built (a base class that builds its UI in
// its constructor, with a package already loaded): its dynamic type is then the base's. So a
// window's name is read again once its construction is over, at the next UI update (or when the
// record is read), while the window is alive.
//
// Subscribed from construction to destruction; the run report lists windows().
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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
    [[nodiscard]] const std::vector<std::string>& windows() const;

    // The unqualified name of the window's class ("BattleResultSuccWin").
    [[nodiscard]] static std::string ClassNameOf(const BaseWindow& window);
    // The loading window and floating tips.
    [[nodiscard]] static bool IsServiceWindow(const BaseWindow& window);

private:
    // Reads the names of the windows recorded since the last look again.
    void resolvePending() const;

    mutable std::vector<std::string> windows_;
    // The windows whose names are to be read again, with their places in windows_.
    mutable std::vector<std::pair<const BaseWindow*, size_t>> pending_;
    uint64_t timer_ = 0;
};

} // namespace Tankorb
