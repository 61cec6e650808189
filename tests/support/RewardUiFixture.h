// The UI of the real game (ServiceUiFixture) with a running application controller, so that the
// windows' sounds and effects load through it as in the game, and play(), which runs engine
// frames and UI frames side by side the way the UI frame driver does.
#pragma once

#include "support/ServiceUiFixture.h"

#include <string>
#include <string_view>

namespace testsupport {

class RewardUiFixture : public ServiceUiFixture {
protected:
    void SetUp() override;

    // Engine frame, then UI frame, each 1/60 s, until `seconds` have passed (at least one).
    void play(float seconds);
    // How many one-shot sounds of that clip have played.
    [[nodiscard]] int soundsPlayed(std::string_view clip) const;
};

} // namespace testsupport
