/*
 * Checks that golds() parses the coins text on its first call and keeps the result, and that a
 * text such as "lots" gives zero.
 */
#include "game/config/DOShop.h"

#include <gtest/gtest.h>

namespace {

TEST(DOShop, GoldsParsesCoinsOnFirstUseAndKeepsIt) {
    Tankorb::DOShop shop;
    EXPECT_TRUE(shop.golds().isZero()); // default coins "0"

    Tankorb::DOShop big;
    big.coins = "1.2m";
    EXPECT_EQ(big.golds().ToString(), "1200000");
    big.coins = "5";
    EXPECT_EQ(big.golds().ToString(), "1200000"); // parsed once, like a cached property

    Tankorb::DOShop bad;
    bad.coins = "lots";
    EXPECT_TRUE(bad.golds().isZero());
}

} // namespace
