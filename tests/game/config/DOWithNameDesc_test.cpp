/*
 * Checks that name() and desc() choose their text at each call by the language set in Languages,
 * and that SetNameDesc writes the pair of the code it is given.
 */
#include "game/config/DOWithNameDesc.h"

#include "engine/core/StaticState.h"
#include "game/i18n/Languages.h"

#include <gtest/gtest.h>

namespace {

using Tankorb::DOWithNameDesc;
using Tankorb::Languages;

class DOWithNameDescTest : public testing::Test {
protected:
    // The first test expects Chinese without choosing it, so a leftover "en" would break it.
    void SetUp() override { engine::StaticState::resetAll(); }
    void TearDown() override { engine::StaticState::resetAll(); }

    DOWithNameDesc record{"坦克", "Tank", "描述", "Text"};
};

TEST_F(DOWithNameDescTest, TextsFollowTheCurrentLanguage) {
    EXPECT_EQ(record.name(), "坦克");
    EXPECT_EQ(record.desc(), "描述");
    Languages::SetLanguage("en");
    EXPECT_EQ(record.name(), "Tank");
    EXPECT_EQ(record.desc(), "Text");
}

TEST_F(DOWithNameDescTest, SetNameDescChangesOnlyTheGivenLanguage) {
    record.SetNameDesc("en", "Heavy", "Slow");
    // "fr" has no pair of fields, so the call changes nothing.
    record.SetNameDesc("fr", "Lourd", "Lent");
    EXPECT_EQ(record.name_en, "Heavy");
    EXPECT_EQ(record.desc_en, "Slow");
    EXPECT_EQ(record.name_cn, "坦克");
    EXPECT_EQ(record.desc_cn, "描述");
    record.SetNameDesc("cn", "重型", "慢");
    EXPECT_EQ(record.name(), "重型");
    EXPECT_EQ(record.desc(), "慢");
}

} // namespace
