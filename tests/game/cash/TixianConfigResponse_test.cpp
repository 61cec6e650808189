// TixianConfigResponse: the nested data with tiers and history, the signature inside data over
// the request's identity and data.timestamp, and an answer without data.
#include "support/CashFixture.h"

#include "game/cash/TixianConfigRequest.h"

#include <stdexcept>
#include <string>

using namespace Tankorb;

namespace {

class TixianConfigResponseTest : public testsupport::CashFixture {};

// MD5 of "u1a1p1i1" "1700000000" "hpyg571".
constexpr const char* kSignedAnswer = R"({"error":0,"msg":"ok","data":{
  "timestamp":"1700000000","loginDays":4,"descriptionUrl":"http://help.example/tx",
  "withdrawActivity":[{"type":1,"amount":0.3,"isComplete":true,"desc":"new"},
                      {"type":2,"amount":30,"desc":"big"}],
  "withdrawHistory":[{"date":"2024-01-02","amount":"0.3","desc":"paid"}],
  "sign":"9d0f4f4f947b282299519b437aad9ace"}})";

TEST_F(TixianConfigResponseTest, ReadsTiersHistoryAndHelpPage) {
    TixianConfigResponse response;
    // Parse returns the error text, so an empty string means success.
    ASSERT_EQ(response.Parse(kSignedAnswer), "");
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(response.data.has_value());
    const TixianConfigData& data = *response.data;
    EXPECT_EQ(response.msg, "ok");
    EXPECT_EQ(data.timestamp, "1700000000");
    EXPECT_EQ(data.loginDays, 4);
    EXPECT_EQ(data.descriptionUrl, "http://help.example/tx");
    ASSERT_EQ(data.withdrawActivity.size(), 2u);
    EXPECT_EQ(data.withdrawActivity[0].type, 1);
    EXPECT_FLOAT_EQ(data.withdrawActivity[0].amount, 0.3f);
    EXPECT_TRUE(data.withdrawActivity[0].isComplete);
    EXPECT_EQ(data.withdrawActivity[0].desc, "new");
    EXPECT_FLOAT_EQ(data.withdrawActivity[1].amount, 30.0f);
    EXPECT_FALSE(data.withdrawActivity[1].isComplete) << "absent keeps the default";
    ASSERT_EQ(data.withdrawHistory.size(), 1u);
    EXPECT_EQ(data.withdrawHistory[0].date, "2024-01-02");
    // The history carries its amount as text, while the tiers above carry theirs as a number.
    EXPECT_EQ(data.withdrawHistory[0].amount, "0.3");
    EXPECT_EQ(data.withdrawHistory[0].desc, "paid");

    // A new request in this fixture already holds the identity the answer was signed for.
    TixianConfigRequest request;
    EXPECT_TRUE(response.isSignValid(request));
    request.isNewUser = true; // not part of the answer's signature
    EXPECT_TRUE(response.isSignValid(request));
}

TEST_F(TixianConfigResponseTest, ChangedTimestampIdentityOrCaseFailsTheCheck) {
    TixianConfigRequest request;
    TixianConfigResponse timestamp;
    ASSERT_EQ(timestamp.Parse(kSignedAnswer), "");
    // The check works on the fields as they are now, not on the text that was parsed, so changing
    // one member afterwards is enough to break it.
    timestamp.data->timestamp = "1700000001";
    EXPECT_FALSE(timestamp.isSignValid(request));

    TixianConfigResponse upper;
    ASSERT_EQ(upper.Parse(kSignedAnswer), "");
    // The same digest in capitals. The comparison is exact, so only lower-case hex digits match.
    upper.data->sign = "9D0F4F4F947B282299519B437AAD9ACE";
    EXPECT_FALSE(upper.isSignValid(request));

    // Parsed afresh, so the request's appid is the only difference from the case that passes.
    TixianConfigResponse fine;
    ASSERT_EQ(fine.Parse(kSignedAnswer), "");
    request.appid = "a2";
    EXPECT_FALSE(fine.isSignValid(request));
}

TEST_F(TixianConfigResponseTest, AnswerWithoutDataCannotBeChecked) {
    TixianConfigRequest request;
    // A missing data member and a null one are treated alike: both parse without error and leave
    // the optional empty.
    for (const char* text : {R"({"error":0})", R"({"error":0,"data":null})"}) {
        SCOPED_TRACE(text);
        TixianConfigResponse response;
        ASSERT_EQ(response.Parse(text), "");
        EXPECT_FALSE(response.data.has_value());
        // The check throws instead of returning false, so a caller must look at data before asking
        // for the signature.
        EXPECT_THROW((void)response.isSignValid(request), std::runtime_error);
    }
}

TEST_F(TixianConfigResponseTest, NestedMembersOfTheWrongKindAreErrors) {
    // Each row has one member of the wrong JSON kind, and nothing is converted. A tier amount of
    // "30" fails as text, a history amount of 0.3 fails as a number, and type 2.5 is an error
    // rather than being cut to 2.
    const char* cases[] = {
        R"({"data":[]})",
        R"({"data":"x"})",
        R"({"data":{"timestamp":1700000000}})",
        R"({"data":{"withdrawActivity":{}}})",
        R"({"data":{"withdrawActivity":[3]}})",
        R"({"data":{"withdrawActivity":[{"amount":"30"}]}})",
        R"({"data":{"withdrawActivity":[{"isComplete":1}]}})",
        R"({"data":{"withdrawActivity":[{"type":2.5}]}})",
        R"({"data":{"withdrawHistory":[{"amount":0.3}]}})",
        R"({"data":{"loginDays":"4"}})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TixianConfigResponse response;
        EXPECT_NE(response.Parse(text), "");
    }
}

TEST_F(TixianConfigResponseTest, WrittenAnswerReadsBack) {
    TixianConfigResponse original;
    ASSERT_EQ(original.Parse(kSignedAnswer), "");
    const std::string written = original.ToJson().dump();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. It fixes the order of the members and shows that errmsg is written even though the
    // answer did not contain it.
    EXPECT_EQ(written.rfind(
                  R"({"error":0,"errmsg":"","msg":"ok","data":{"timestamp":"1700000000","loginDays":4,)", 0),
              0u)
        << written;
    TixianConfigResponse copy;
    ASSERT_EQ(copy.Parse(written), "");
    // Comparing the two JSON trees covers the tiers, history and signature that the prefix above
    // does not reach.
    EXPECT_EQ(copy.ToJson(), original.ToJson());
}

} // namespace
