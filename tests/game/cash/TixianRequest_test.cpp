// TixianRequest: the amount as the shortest decimal text, the defaults of a new request, the
// unsigned package and the log copy that hides the access token.
#include "support/CashFixture.h"

#include "game/cash/TixianRequest.h"

#include <string>

using Tankorb::TixianRequest;

namespace {

class TixianRequestTest : public testsupport::CashFixture {};

TEST_F(TixianRequestTest, AmountTextIsTheShortestDecimalText) {
    // A float cannot hold 0.3 exactly (it is about 0.300000012), so printing with many digits
    // would send a wrong-looking amount. Whole amounts have no ".0", and 2000 must not turn into
    // an exponent form.
    const struct {
        float yuan;
        const char* text;
    } cases[] = {
        {30.0f, "30"}, {0.3f, "0.3"}, {0.01f, "0.01"}, {100.0f, "100"},
        {1.5f, "1.5"}, {0.1f, "0.1"}, {0.0f, "0"},     {2000.0f, "2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TixianRequest::AmountText(c.yuan), c.text);
    }
}

TEST_F(TixianRequestTest, NewRequestDefaults) {
    TixianRequest request;
    EXPECT_EQ(request.amount, "0");
    EXPECT_EQ(request.openid, "");
    EXPECT_EQ(request.accessToken, "");
    EXPECT_EQ(request.type, 0);
    EXPECT_EQ(request.package, "org.example.tankorb");
    // With an empty token there is nothing to hide, so the list has no entry rather than an empty
    // one.
    EXPECT_TRUE(request.secretValues().empty());
}

TEST_F(TixianRequestTest, PackageIsSentButNotSigned) {
    TixianRequest request;
    request.openid = "o1";
    request.accessToken = "t1";
    request.amount = "30";
    request.CalcSign();
    // Kept aside because each CalcSign replaces sign. The type is changed together with the
    // package below, so an equal result shows that neither of them is signed.
    const std::string signed1 = request.sign;
    request.package = "org.other";
    request.type = 3;
    request.CalcSign();
    EXPECT_EQ(request.sign, signed1);
    request.accessToken = "t2";
    request.CalcSign();
    EXPECT_NE(request.sign, signed1) << "the access token is signed";
}

TEST_F(TixianRequestTest, LogCopyHidesTheAccessTokenOnly) {
    TixianRequest request;
    request.openid = "o1";
    request.accessToken = "SECRET-TOKEN";
    request.CalcSign();
    const std::string log = request.ToLogJson().dump();
    EXPECT_EQ(log.find("SECRET-TOKEN"), std::string::npos);
    EXPECT_NE(log.find(R"("accessToken":"***")"), std::string::npos);
    EXPECT_NE(log.find(R"("openid":"o1")"), std::string::npos);
    EXPECT_NE(request.ToJson().dump().find("SECRET-TOKEN"), std::string::npos) << "the wire copy keeps it";
    // The real token is listed here, not the masked form, since this is the text that has to be
    // kept out of logs.
    EXPECT_EQ(request.secretValues(), std::vector<std::string>{"SECRET-TOKEN"});
}

} // namespace
