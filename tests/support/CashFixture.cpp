/*
 * Sets the desktop SDK's identity once the base fixture has its engine up; fields not named here
 * keep the Config defaults.
 */
#include "support/CashFixture.h"

#include "game/sdk/DesktopSdk.h"

namespace testsupport {

void CashFixture::SetUp() {
    EngineFixture::SetUp();
    Qs::DesktopSdk::Config config;
    config.channel = "google";
    config.projectId = "p1";
    config.appId = "a1";
    config.imei = "i1";
    config.lsn = "u1";
    config.packageName = "org.example.tankorb";
    Qs::DesktopSdk::Configure(config);
}

} // namespace testsupport
