// The four request kinds: the identity read from the SDK, the exact JSON (base fields first, the
// kind's fields in order, no keys), the signatures over the kind's fields and the request key,
// and the address chosen from the settings.
#include "support/CashFixture.h"

#include "game/cash/AmountRequest.h"
#include "game/cash/EventRequest.h"
#include "game/cash/HongbaoSender.h"
#include "game/cash/TixianConfigRequest.h"
#include "game/cash/TixianRequest.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/sdk/DesktopSdk.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tankorb;

namespace {

class HongbaoRequestTest : public testsupport::CashFixture {};

struct KindCase {
    const char* name;
    // A factory is stored instead of a request because a request reads the player's identity while
    // it is being built. Each call therefore picks up the settings of the running test, and gives
    // a fresh object that no other test has signed.
    std::function<std::unique_ptr<HongbaoRequest>()> make; // filled, not yet signed
    std::string path;
    std::string json; // after CalcSign, with the default request key
};

std::vector<KindCase> kindCases() {
    // The expected texts are whole JSON strings, so a renamed, added, missing or reordered field
    // fails the comparison. The signatures are fixed values for exactly these field values;
    // changing any signed value in a row means its signature has to be worked out again.
    return {
        {"amount",
         [] {
             auto r = std::make_unique<AmountRequest>();
             r->redBalance = 1234;
             r->videoNums = 7;
             return r;
         },
         "/diamondtotalpoint/v4",
         R"({"pid":"p1","lsn":"u1","appid":"a1","imei":"i1","redBalance":1234,"videoNums":7,)"
         R"("sign":"38137e85f260b9f8784c460bdc07929c"})"},
        {"event",
         [] {
             auto r = std::make_unique<EventRequest>();
             r->eventId = EventRequest::EVT_REACH_GOAL;
             r->eventValue = EventRequest::EVT_VALUE_SUCCESS;
             return r;
         },
         "/eventpostpoint/v1",
         R"({"pid":"p1","lsn":"u1","appid":"a1","imei":"i1","eventId":"reachGoal","eventValue":"success",)"
         R"("sign":"3d1ba26911f5320fa9953fd696e21ede"})"},
        {"config, new player",
         [] {
             // The next row leaves this flag alone and expects false, which pins the default as
             // well. The two signatures differ because the flag is part of what is signed.
             auto r = std::make_unique<TixianConfigRequest>();
             r->isNewUser = true;
             return r;
         },
         "/redpackDraw/v1",
         // Signed over "true" in lower case, sent as a JSON bool.
         R"({"pid":"p1","lsn":"u1","appid":"a1","imei":"i1","isNewUser":true,)"
         R"("sign":"b14e13d3307083cbf78744fc273d73d6"})"},
        {"config, old player", [] { return std::make_unique<TixianConfigRequest>(); }, "/redpackDraw/v1",
         R"({"pid":"p1","lsn":"u1","appid":"a1","imei":"i1","isNewUser":false,)"
         R"("sign":"51516a9e647d85b497df841fd291f940"})"},
        {"payout",
         [] {
             // A float cannot hold 0.3 exactly, so the amount travels as text made by this helper.
             // It must give "0.3" and not a longer run of digits, since the same text is also
             // signed.
             auto r = std::make_unique<TixianRequest>();
             r->amount = TixianRequest::AmountText(0.3f);
             r->openid = "o1";
             r->accessToken = "t1";
             r->type = 2;
             return r;
         },
         "/redpackwithdraw/v1",
         R"({"pid":"p1","lsn":"u1","appid":"a1","imei":"i1","amount":"0.3","openid":"o1","accessToken":"t1",)"
         R"("type":2,"package":"org.example.tankorb","sign":"e53c71eebd76abe4b23ab55db4b403a5"})"},
    };
}

TEST_F(HongbaoRequestTest, EveryKindSerialisesItsFieldsInOrderWithItsSignature) {
    // The base address has no slash at its end, because each path begins with one and the two are
    // simply joined.
    GameSettings::current().cashServerProduction = "https://cash.local:8443";
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HongbaoRequest> request = c.make();
        // Signing comes after all fields are filled and before the JSON is made: the signature
        // covers the field values and is itself written as a field.
        request->CalcSign();
        EXPECT_EQ(request->ToJson().dump(), c.json);
        EXPECT_EQ(request->url(), "https://cash.local:8443" + c.path);
    }
}

TEST_F(HongbaoRequestTest, KeysAndAddressesComeFromTheSettings) {
    GameSettings::current().cashRequestKey = "otherkey";
    GameSettings::current().cashServerProduction = "http://127.0.0.1:1234";
    AmountRequest request;
    request.redBalance = 1234;
    request.videoNums = 7;
    request.CalcSign();
    // The balance and video count are those of the "amount" row above, 1234 and 7. Only the key
    // differs, so a different signature shows that the key is read from the settings.
    EXPECT_EQ(request.sign, "e52a600bfacda0596e26f22e4ebf3c07");
    EXPECT_EQ(request.url(), "http://127.0.0.1:1234/diamondtotalpoint/v4");
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HongbaoRequest> r = c.make();
        r->CalcSign();
        const std::string json = r->ToJson().dump();
        EXPECT_EQ(json.find("otherkey"), std::string::npos) << "the key is never a field";
        // The key used to check answers must not leave the program either, so both keys are
        // searched for in each kind.
        EXPECT_EQ(json.find(GameSettings::current().cashResponseKey), std::string::npos);
    }
}

TEST_F(HongbaoRequestTest, IdentityIsReadWhenTheRequestIsBuilt) {
    EventRequest before;
    // The new configuration leaves the other two identity fields unset. Configure replaces the
    // whole set, so those come out empty below and do not keep "a1" and "i1".
    Qs::DesktopSdk::Config other;
    other.projectId = "p2";
    other.lsn = "u2";
    Qs::DesktopSdk::Configure(other);
    EventRequest after;
    // The first request is checked after the identity has changed: it keeps the values it copied
    // when it was built.
    EXPECT_EQ(before.pid, "p1");
    EXPECT_EQ(before.lsn, "u1");
    EXPECT_EQ(after.pid, "p2");
    EXPECT_EQ(after.lsn, "u2");
    EXPECT_EQ(after.appid, "");
    EXPECT_EQ(after.imei, "");
}

TEST_F(HongbaoRequestTest, DesktopAlwaysUsesTheProductionServer) {
    // Test flag and a red-packet channel would choose the test server on a phone; the desktop
    // program is not one.
    GameCtrl::isTestEnabled = true;
    Qs::DesktopSdk::SetChannel("hongbao_test");
    GameSettings::current().cashServerProduction = "https://cash.local:8443";
    GameSettings::current().cashServerTest = "http://cash-test.local:8080";
    // Both conditions for the test server are met and a test address is set, so only the platform
    // can be what makes this false.
    EXPECT_FALSE(HongbaoSender::isTest());
    EXPECT_EQ(HongbaoSender::serverBase(), "https://cash.local:8443");
    EXPECT_EQ(TixianConfigRequest().url(), "https://cash.local:8443/redpackDraw/v1");
}

} // namespace
