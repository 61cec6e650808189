// The game's UI with a running controller (RewardUiFixture) for the tests of the red-packet
// windows: the cash layer on, ads on with the desktop SDK's placements chosen per test (videos
// end after kVideoSeconds), a network day for the daily limits, and the cash windows' hooks
// installed as start-up installs them. Helpers find open windows by class and tap their children.
#pragma once

#include "support/RewardUiFixture.h"

#include "game/ui/BaseWindow.h"
#include "uikit/UiObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class CashWindowFixture : public RewardUiFixture {
protected:
    static constexpr double kVideoSeconds = 0.5;

    void SetUp() override;

    // The desktop SDK with these placements ready; `watched`: a video plays to its end.
    void ads(std::vector<std::string> ready, bool watched = true);
    // Every placement ready and watched.
    void allAds();

    // The open (not closing) windows of class T, oldest first.
    template <typename T>
    [[nodiscard]] std::vector<T*> open() const {
        std::vector<T*> found;
        for (Tankorb::BaseWindow* w : Tankorb::BaseWindow::OpenWindows())
            if (auto* t = dynamic_cast<T*>(w); t && !t->isClosing && !t->hasDispose)
                found.push_back(t);
        return found;
    }
    template <typename T>
    [[nodiscard]] T* one() const {
        const std::vector<T*> all = open<T>();
        return all.size() == 1 ? all.front() : nullptr;
    }
    // A tap on that child through the root's hit test.
    void tapChild(const Tankorb::BaseWindow& w, std::string_view path);
    // The texts of the floating tips open now.
    [[nodiscard]] std::vector<std::string> tips() const;
};

} // namespace testsupport
