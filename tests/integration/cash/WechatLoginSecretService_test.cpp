// The messaging-app login record in a real Secret Service: the withdrawal window's login stores it
// there (not in the preferences), it is read back after a restart of the game's credential store,
// and the next withdrawal skips the login. Runs inside the private D-Bus session with
// gnome-keyring that secret-service-session.sh starts (TANKORB_SECRET_SERVICE_TEST=1); skipped
// elsewhere, and that script runs it.
#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/Preferences.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoTixian2Win.h"
#include "game/cash/HongbaoTixianWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/WechatUserRecord.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/sdk/DesktopSdk.h"
#include "game/sdk/SocialManager.h"
#include "game/service/TipFloatWin.h"
#include "game/ui/BaseComponent.h"
#include "support/ServiceUiFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Tankorb {
namespace {

constexpr const char* kSecretServiceRecord = R"({"openid":"o1","accesstoken":"tok-keyring-4d2b"})";

class WechatLoginSecretServiceTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        const char* flag = std::getenv("TANKORB_SECRET_SERVICE_TEST");
        if (!flag || std::string(flag) != "1")
            GTEST_SKIP() << "needs the private keyring session of secret-service-session.sh";
        ServiceUiFixture::SetUp();
        ASSERT_FALSE(DataConfig::LoadConfigs());
        useLanguage("cn");
        profile = "/tmp/tankorb-login-test/" + std::to_string(::getpid());
        const engine::CredentialStore::OpenResult opened =
            engine().credentials().openSecretService("tankorb-test", profile);
        ASSERT_TRUE(opened.ok) << opened.error;
        Qs::DesktopSdk::Config config;
        config.lsn = "u1";
        config.login = true;
        config.userInfo = kSecretServiceRecord;
        config.userInfoResult = true;
        Qs::DesktopSdk::Configure(config);
        GameCtrl::hasDetectDateTime = false; // the payout answers "network not available"
        TixianConfigActivity tier;
        tier.type = 2;
        tier.amount = 0.5f;
        HongbaoData::tixianConfigs = {tier};
        PlayerCashPoint::inst().set_cash(1.0f);
    }
    void TearDown() override {
        if (!IsSkipped())
            WechatUserRecord::Delete();
        ServiceUiFixture::TearDown();
    }
    static std::vector<std::string> tips() {
        std::vector<std::string> t;
        for (BaseWindow* w : BaseWindow::OpenWindows())
            if (auto* tip = dynamic_cast<TipFloatWin*>(w); tip && !tip->hasDispose)
                t.push_back(tip->content);
        return t;
    }
    std::string profile;
};

TEST_F(WechatLoginSecretServiceTest, TheLoginIsKeptInTheKeyringAndSurvivesARestart) {
    HongbaoTixian2Win* w = HongbaoTixianWin::Show({});
    runUi(0.1f);
    tapOn(*w->btnTixian);
    ASSERT_TRUE(Qs::SocialManager::Instance()->HasPendingLogin());
    runFrames(3);
    runUi(0.05f);
    EXPECT_EQ(tips(), std::vector<std::string>{GameStrings::Get("errNetworkInvalid")}) << "on to the payout";
    EXPECT_FALSE(engine().prefs().hasKey("TANKORB_wechat_userinfo"));
    w->CloseImmediate();
    BaseComponent::ReleaseDisposed();

    // Another process's view of the service: the record is there.
    engine::CredentialStore other;
    ASSERT_TRUE(other.openSecretService("tankorb-test", profile).ok);
    EXPECT_EQ(other.get(WechatUserRecord::KEY), kSecretServiceRecord);

    // The game starts again: what it held in memory is gone, the service still has the record.
    engine().credentials().close();
    ASSERT_TRUE(engine().credentials().openSecretService("tankorb-test", profile).ok);
    EXPECT_EQ(WechatUserRecord::Get(), kSecretServiceRecord);
    for (BaseWindow* open : BaseWindow::OpenWindows())
        open->CloseImmediate();
    BaseComponent::ReleaseDisposed();
    HongbaoTixian2Win* again = HongbaoTixianWin::Show({});
    runUi(0.1f);
    tapOn(*again->btnTixian);
    EXPECT_FALSE(Qs::SocialManager::Instance()->HasPendingLogin()) << "the stored record skips the login";
    EXPECT_EQ(tips(), std::vector<std::string>{GameStrings::Get("errNetworkInvalid")});
}

} // namespace
} // namespace Tankorb
