// TixianResponse: the history after a payout; payout and event answers carry no signature, so
// any readable answer passes the check.
#include "support/CashFixture.h"

#include "game/cash/EventRequest.h"
#include "game/cash/TixianRequest.h"

using namespace Tankorb;

namespace {

class TixianResponseTest : public testsupport::CashFixture {};

TEST_F(TixianResponseTest, ReadsHistoryAndPassesWithoutSignature) {
    TixianResponse response;
    ASSERT_EQ(
        response.Parse(R"({"error":0,"msg":"paid","withdrawHistory":[{"date":"d1","amount":"30","desc":"x"},)"
                       R"({"date":"d2"}]})"),
        "");
    ASSERT_EQ(response.withdrawHistory.size(), 2u);
    EXPECT_EQ(response.withdrawHistory[0].amount, "30");
    EXPECT_EQ(response.withdrawHistory[1].date, "d2");
    // The second entry has only a date, and its missing amount stays empty instead of making the
    // answer an error.
    EXPECT_EQ(response.withdrawHistory[1].amount, "");
    EXPECT_TRUE(response.isSignValid(TixianRequest()));

    EventResponse event;
    // The sign is arbitrary text and still passes, so a true result here says nothing about where
    // the answer came from.
    ASSERT_EQ(event.Parse(R"({"error":0,"sign":"anything"})"), "");
    EXPECT_TRUE(event.isSignValid(EventRequest()));
}

TEST_F(TixianResponseTest, HistoryOfTheWrongKindIsAnError) {
    // The rows put text in place of the list, null in place of an entry and a number in place of a
    // date.
    for (const char* text : {R"({"withdrawHistory":"none"})", R"({"withdrawHistory":[null]})",
                             R"({"withdrawHistory":[{"date":5}]})"}) {
        SCOPED_TRACE(text);
        TixianResponse response;
        EXPECT_NE(response.Parse(text), "");
    }
    // Null for the whole list counts as no history, unlike the null entry inside a list above.
    TixianResponse empty;
    ASSERT_EQ(empty.Parse(R"({"withdrawHistory":null})"), "");
    EXPECT_TRUE(empty.withdrawHistory.empty());
}

} // namespace
