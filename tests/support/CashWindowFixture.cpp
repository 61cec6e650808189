/*
 * Switches the running game to the state the red-packet windows need, then lets each test choose
 * its ads by passing a newly built SDK configuration. The helpers act on whatever windows are open
 * at the time of the call.
 */
#include "support/CashWindowFixture.h"

#include "engine/util/Clock.h"
#include "game/cash/HongbaoWindows.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/sdk/DesktopSdk.h"
#include "game/service/TipFloatWin.h"

#include <gtest/gtest.h>
#include <utility>

namespace testsupport {

void CashWindowFixture::SetUp() {
    RewardUiFixture::SetUp();
    Tankorb::GameCtrl::isAdEnabled = true;
    // The home edition's release build (a test build runs as the overseas edition).
    Tankorb::GameCtrl::isTestEnabled = false;
    Tankorb::GameCtrl::isOverSeaVersion = false;
    Tankorb::GameCtrl::hasDetectDateTime = true;
    // The parsed result is dereferenced unchecked, so the text must stay a valid local date and
    // time.
    Tankorb::GameCtrl::datetimeStart = *engine::Clock::parseLocal("2024-05-10 09:00:00");
    Tankorb::PlayerCashPoint::isEnabled = true;
    Tankorb::HongbaoWindows::Install();
    // Starts with no placement listed as ready; a test that needs videos calls ads() or allAds()
    // afterwards.
    ads({});
}

void CashWindowFixture::ads(std::vector<std::string> ready, bool watched) {
    Qs::DesktopSdk::Config config;
    config.adsReady = std::move(ready);
    config.videoWatched = watched;
    config.videoDelay = kVideoSeconds;
    config.adOpenInLevel = true;
    Qs::DesktopSdk::Configure(config);
}

void CashWindowFixture::allAds() {
    Qs::DesktopSdk::Config config;
    config.adsReadyAll = true;
    config.videoWatched = true;
    config.videoDelay = kVideoSeconds;
    config.adOpenInLevel = true;
    Qs::DesktopSdk::Configure(config);
}

// A missing child records a failure without ending the test, so the lines after the call still
// run.
void CashWindowFixture::tapChild(const Tankorb::BaseWindow& w, std::string_view path) {
    if (uikit::UiObject* o = w.GetChild(path))
        tapOn(*o);
    else
        ADD_FAILURE() << "no child " << path;
}

std::vector<std::string> CashWindowFixture::tips() const {
    std::vector<std::string> texts;
    // open() leaves out tips that are closing or disposed, so their texts do not appear here.
    for (Tankorb::TipFloatWin* t : open<Tankorb::TipFloatWin>())
        texts.push_back(t->content);
    return texts;
}

} // namespace testsupport
