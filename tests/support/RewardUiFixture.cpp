/*
 * Stacks a live GameCtrl on the service UI and then moves engine time and UI time forward
 * together. SetUp registers the scene behaviours and sets the first-start language before GameCtrl
 * is added, and loads the UI package last. Tests then call play() and ask soundsPlayed() what was
 * heard.
 */
#include "support/RewardUiFixture.h"

#include "engine/audio/AudioSystem.h"
#include "game/battle/SceneBehaviours.h"
#include "game/core/GameCtrl.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/BaseSprite.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace testsupport {

void RewardUiFixture::SetUp() {
    ServiceUiFixture::SetUp();
    Tankorb::RegisterSceneBehaviours(); // the effects' particles
    Tankorb::GameCtrl::firstStartLanguage = "cn";
    scene().createObject("GameCtrl").addBehaviour<Tankorb::GameCtrl>();
    ASSERT_NE(Tankorb::GameCtrl::inst(), nullptr);
    ASSERT_EQ(Tankorb::GameCtrl::startupError(), "");
    useLanguage("cn");
    ASSERT_TRUE(Tankorb::BaseSprite::LoadPackage("Tankorb"));
}

void RewardUiFixture::play(float seconds) {
    constexpr float frame = 1.0f / 60.0f;
    // Rounds to the nearest frame: 0.25 s gives 15.5, cut to 15, while 0 s gives 0 and is raised
    // to 1.
    const int frames = std::max(1, static_cast<int>(seconds / frame + 0.5f));
    for (int i = 0; i < frames; ++i) {
        runFrames(1);
        uiFrames(1, frame);
        Tankorb::BaseComponent::ReleaseDisposed();
    }
}

int RewardUiFixture::soundsPlayed(std::string_view clip) const {
    // The cast only lets this const method reach engine(); the list is just read.
    const auto& shots = const_cast<RewardUiFixture*>(this)->engine().audio().oneShots();
    return static_cast<int>(
        std::count_if(shots.begin(), shots.end(), [&](const auto& s) { return s.clip == clip; }));
}

} // namespace testsupport
