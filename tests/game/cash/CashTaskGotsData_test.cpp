// CashTaskGotsData: the claimed flags as {"gots": [...]} and a damaged stored object.
#include "game/cash/CashTaskGotsData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Tankorb {
namespace {

TEST(CashTaskGotsDataTest, FlagsRoundTripInTaskOrder) {
    CashTaskGotsData data;
    data.gots = {true, false, true};
    const nlohmann::json j = data.ToJson();
    EXPECT_EQ(j.dump(), R"({"gots":[true,false,true]})");
    EXPECT_EQ(CashTaskGotsData::FromJson(j).gots, data.gots);
}

// Each damaged shape is read without throwing. A missing or non-array "gots" and a root that is
// not an object give an empty list. Inside an array only a JSON true counts as claimed: 1, "yes"
// and null become false but keep their slots, so the true at index 5 stays at index 5.
TEST(CashTaskGotsDataTest, DamagedRecordsClaimNothing) {
    struct Case {
        const char* text;
        std::vector<bool> gots;
    };
    const Case cases[] = {
        {R"({})", {}},
        {R"({"gots": true})", {}},
        {R"([true])", {}},
        {R"({"gots": [true, 1, "yes", null, false, true]})", {true, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CashTaskGotsData::FromJson(nlohmann::json::parse(c.text)).gots, c.gots);
    }
}

} // namespace
} // namespace Tankorb
