#include "game/i18n/Languages.h"

#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

namespace {

using Tankorb::Languages;

class LanguagesTest : public testing::Test {
protected:
    void SetUp() override { engine::StaticState::resetAll(); }
    void TearDown() override { engine::StaticState::resetAll(); }
};

TEST_F(LanguagesTest, StartsInChineseAndSwitchesBetweenSupportedCodes) {
    EXPECT_EQ(Languages::supportedLanguages, (std::vector<std::string>{"cn", "en"}));
    EXPECT_EQ(Languages::currLang(), "cn");
    EXPECT_EQ(Languages::currLangIndex(), 0);

    Languages::SetLanguage("en");
    EXPECT_EQ(Languages::currLang(), "en");
    EXPECT_EQ(Languages::currLangIndex(), 1);

    Languages::SetLanguage("cn");
    EXPECT_EQ(Languages::currLang(), "cn");
    EXPECT_EQ(Languages::currLangIndex(), 0);
}

TEST_F(LanguagesTest, UnsupportedCodesChangeNothing) {
    Languages::SetLanguage("en");
    for (const char* code : {"fr", "", "EN", "en ", "cnx"}) {
        Languages::SetLanguage(code);
        EXPECT_EQ(Languages::currLang(), "en") << "code \"" << code << "\"";
        EXPECT_EQ(Languages::currLangIndex(), 1);
    }
}

TEST_F(LanguagesTest, ResetReturnsToChinese) {
    Languages::SetLanguage("en");
    engine::StaticState::resetAll();
    EXPECT_EQ(Languages::currLang(), "cn");
    EXPECT_EQ(Languages::currLangIndex(), 0);
}

} // namespace
