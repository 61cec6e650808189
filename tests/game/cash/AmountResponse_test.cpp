// AmountResponse: parsing by field name and the signature check over the sent request's
// identity, the answer's two numbers and the response key.
#include "support/CashFixture.h"

#include "game/cash/AmountRequest.h"
#include "game/core/GameSettings.h"

#include <functional>
#include <string>

using namespace Tankorb;

namespace {

// Feeds hand-written answers to Parse(), which returns an empty string on success and a message
// otherwise, and checks isSignValid() against a digest worked out beforehand. The identity comes
// from the request and the key from the global settings, so changing either one breaks a signature
// that was good.
class AmountResponseTest : public testsupport::CashFixture {};

// MD5 of "u1a1p1i1" "500" "3000" "hpyg571".
constexpr const char* kSign500of3000 = "f49251d1184c2b587e4837cdb41af7c9";

TEST_F(AmountResponseTest, ReadsEveryFieldAndKeepsDefaultsOfAbsentOnes) {
    AmountResponse full;
    ASSERT_EQ(
        full.Parse(R"({"error":0,"errmsg":"e","msg":"m","redBalance":500,"maxBalance":3000,"sign":"s"})"),
        "");
    EXPECT_EQ(full.error, 0);
    EXPECT_EQ(full.errmsg, "e");
    EXPECT_EQ(full.msg, "m");
    EXPECT_EQ(full.redBalance, 500);
    EXPECT_EQ(full.maxBalance, 3000);
    EXPECT_EQ(full.sign, "s");

    AmountResponse sparse;
    // An error code from the server is still a readable answer: parsing succeeds and leaves the
    // code to the caller.
    ASSERT_EQ(sparse.Parse(R"({"error":3})"), "");
    EXPECT_EQ(sparse.error, 3);
    EXPECT_EQ(sparse.errmsg, "");
    EXPECT_EQ(sparse.maxBalance, 0);
    EXPECT_EQ(sparse.sign, "");
}

TEST_F(AmountResponseTest, UnreadableAnswersAreErrors) {
    // The first three have a member of the wrong kind; 1e3 counts as a floating-point number
    // although its value is whole. The rest are not JSON objects at all.
    for (const char* text :
         {R"({"error":"0"})", R"({"maxBalance":1e3})", R"({"sign":1})", "{", "[]", "", "QUJD"}) {
        SCOPED_TRACE(text);
        AmountResponse response;
        EXPECT_NE(response.Parse(text), "");
    }
}

TEST_F(AmountResponseTest, SignatureCoversIdentityNumbersAndKey) {
    AmountRequest request;
    request.redBalance = 999; // the request's own numbers are not part of the answer's check
    AmountResponse response;
    response.redBalance = 500;
    response.maxBalance = 3000;
    response.sign = kSign500of3000;
    // The untouched pair has to pass, so that each refusal below can be put down to its one
    // change.
    EXPECT_TRUE(response.isSignValid(request));

    // Each row changes a single thing. The upper-case row holds the same digest, which is refused
    // because letter case counts in the comparison.
    const struct {
        const char* change;
        std::function<void(AmountRequest&, AmountResponse&)> apply;
    } tampered[] = {
        {"maxBalance changed in transit", [](AmountRequest&, AmountResponse& r) { r.maxBalance = 300000; }},
        {"redBalance changed", [](AmountRequest&, AmountResponse& r) { r.redBalance = 501; }},
        {"upper-case digest",
         [](AmountRequest&, AmountResponse& r) { r.sign = "F49251D1184C2B587E4837CDB41AF7C9"; }},
        {"another player", [](AmountRequest& q, AmountResponse&) { q.lsn = "u2"; }},
        {"another device", [](AmountRequest& q, AmountResponse&) { q.imei = "i2"; }},
        {"another response key",
         [](AmountRequest&, AmountResponse&) { GameSettings::current().cashResponseKey = "x"; }},
        {"empty signature", [](AmountRequest&, AmountResponse& r) { r.sign.clear(); }},
    };
    for (const auto& t : tampered) {
        SCOPED_TRACE(t.change);
        // The settings are global, so the row with another key would spoil the rows after it. The
        // fresh copies do the same for the request and the answer.
        GameSettings::Reset();
        AmountRequest q = request;
        AmountResponse r = response;
        t.apply(q, r);
        EXPECT_FALSE(r.isSignValid(q));
    }
}

TEST_F(AmountResponseTest, WritesFieldsInDeclaredOrder) {
    AmountResponse response;
    response.redBalance = 5;
    response.maxBalance = 6;
    response.sign = "s";
    // Compares the whole text, so order counts. A plain nlohmann::json sorts its keys and would
    // put "errmsg" before "error".
    EXPECT_EQ(response.ToJson().dump(),
              R"({"error":0,"errmsg":"","msg":"","redBalance":5,"maxBalance":6,"sign":"s"})");
}

} // namespace
