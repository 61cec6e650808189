// GameStrings: loading the strings resource (and its failures), look-ups in both languages, and
// the shipped assets/TankorbStrings.xml: every key the game reads, in both languages, with the
// placeholders its users fill.
#include "game/i18n/GameStrings.h"

#include "engine/runtime/Engine.h"
#include "game/i18n/Languages.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fmt/args.h>
#include <fmt/format.h>

#include <regex>
#include <set>

namespace Tankorb {
namespace {

// The asset root is an empty temporary folder.
class GameStringsTest : public testsupport::EngineFixture {};

// The asset root is the source tree's assets.
class ShippedStringsTest : public testsupport::EngineFixture {
protected:
    // gtest runs the constructor before SetUp, so the flag is already in place when the fixture
    // sets itself up.
    ShippedStringsTest() { useSourceAssets = true; }
};

// The placeholder indices used in a text.
std::set<int> placeholders(const std::string& text) {
    // A set, because a text may use an index twice or in another order than its translation; what
    // counts is which values it uses.
    std::set<int> found;
    // Captures the digits right after the opening brace and skips anything up to the closing one,
    // so "{1}" and "{1:>4}" both give 1. A brace pair without an index does not match. Being
    // static, the pattern is compiled once for all the texts.
    static const std::regex pattern(R"(\{(\d+)[^}]*\})");
    // A default-constructed iterator marks the end of the matches.
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert(std::stoi((*it)[1].str()));
    return found;
}

TEST_F(ShippedStringsTest, HoldEveryKeyInBothLanguagesWithItsPlaceholders) {
    // Load returns an optional error, so an empty result means success. Everything below reads the
    // table it fills, hence the ASSERT.
    const auto error = GameStrings::Load();
    ASSERT_FALSE(error) << *error;

    // Key -> how many values its users fill in ({0} .. {n-1}).
    const std::vector<std::pair<const char*, int>> keys{{"Chinese", 0},
                                                        {"English", 0},
                                                        {"buySuccess", 0},
                                                        {"errNeedWechatLogin", 0},
                                                        {"errNetworkInvalid", 0},
                                                        {"finishedChancesToday", 0},
                                                        {"fmtAmmoUnlockNeedDiammond", 4},
                                                        {"fmtAmmoUnlockNone", 0},
                                                        {"fmtBattleSuccTankAward", 1},
                                                        {"fmtCashOfPoint", 1},
                                                        {"fmtLevelBtnStart", 1},
                                                        {"fmtLvChengUnlock", 2},
                                                        {"fmtNeedUserLevel", 1},
                                                        {"fmtPayCancel", 1},
                                                        {"fmtPayFail", 1},
                                                        {"fmtPayNotReady", 1},
                                                        {"fmtPaySuccess", 1},
                                                        {"fmtPriceFull", 1},
                                                        {"fmtPriceOff", 1},
                                                        {"fmtSignDay", 1},
                                                        {"fmtTiaoZhanProgress", 2},
                                                        {"fmtTiaoZhanResetTime", 1},
                                                        {"fmtTipCashFull", 1},
                                                        {"fmtTipCashNeeded", 1},
                                                        {"fmtTipCashNeededInt", 1},
                                                        {"fmtTipChapterNeeded", 1},
                                                        {"fmtTipNoChapterNeeded", 0},
                                                        {"fmtTitleBtnEndless", 1},
                                                        {"fmtTitleBtnEndlessAD", 0},
                                                        {"fmtTitleBtnEndlessCashPoint", 2},
                                                        {"fmtTitleBtnTiaoZhan", 2},
                                                        {"fmtUpLevel", 1},
                                                        {"freeEnergyBottleTimes", 2},
                                                        {"hbCaptionCash", 0},
                                                        {"hbCaptionNewcomer", 0},
                                                        {"hbTipLevelUp", 0},
                                                        {"hbTipNewTank", 0},
                                                        {"hbTipRecord", 0},
                                                        {"hbTipStage", 0},
                                                        {"hbTipTask", 0},
                                                        {"needMoreDiamond", 0},
                                                        {"needMoreEnergy", 0},
                                                        {"needMoreGold", 0},
                                                        {"needMorePlane", 0},
                                                        {"noAdVideo", 0},
                                                        {"tipGuideStartEndless", 0},
                                                        {"tipTixianCashAmount", 1},
                                                        {"tipTixianCashPoint", 2},
                                                        {"tipTixianCashTotal", 1},
                                                        {"tipUpgradeForCash", 0},
                                                        // The withdrawal windows.
                                                        {"fmtTixianGoalTank", 1},
                                                        {"fmtTixianTierAmount", 1},
                                                        {"fmtTixianUserId", 1},
                                                        {"tipHwTixianMustReach", 0},
                                                        {"tipTixianDoing", 0},
                                                        {"tipTixianDone", 0},
                                                        {"tipTixianGoalNotReached", 0},
                                                        {"tipTixianNeedLogin", 0},
                                                        {"tipTixianNoMore", 0},
                                                        {"tipTixianNotAllowed", 0},
                                                        {"tipTixianNotEnough", 0},
                                                        {"titleTixianDesc", 0}};

    for (const auto& [key, count] : keys) {
        // A count of 2 gives {0, 1} and a count of 0 gives the empty set. The comparison is exact,
        // so a placeholder missing from a translation fails just as an extra one does.
        std::set<int> expected;
        for (int i = 0; i < count; ++i)
            expected.insert(i);
        for (const char* lang : {"cn", "en"}) {
            // Adds the key and language to each failure message; otherwise a failure in this
            // shared loop body would not say which text is wrong.
            SCOPED_TRACE(std::string(key) + " / " + lang);
            Languages::SetLanguage(lang);
            // Get answers an unknown key or a missing language with an empty string, so the
            // emptiness check below covers both.
            const std::string text = GameStrings::Get(key);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(placeholders(text), expected) << text;
            // The text must be a valid format string for the values its users pass.
            fmt::dynamic_format_arg_store<fmt::format_context> args;
            // The values are strings such as "v0" and "v1". A text with a format specifier that
            // does not suit strings, for instance "{0:d}", makes vformat throw even though its
            // indices are right.
            for (int i = 0; i < count; ++i)
                args.push_back(std::string("v") + std::to_string(i));
            // Also catches what the index search cannot see, such as a stray single brace, which
            // fmt reports by throwing.
            EXPECT_NO_THROW((void)fmt::vformat(text, args)) << text;
        }
    }
    // The keys listed above are distinct and the loop found a text for each, so equal sizes mean
    // that the resource holds no further key. A new string must be added to the list as well as to
    // the resource.
    EXPECT_EQ(GameStrings::strings.size(), keys.size()) << "keys nobody reads";
}

TEST_F(GameStringsTest, TheSixPropertiesReadTheirKeys) {
    // Each text is a different letter, so a property that reads another one's key gives a wrong
    // letter instead of passing by chance.
    ASSERT_FALSE(GameStrings::LoadFromText(
        "<s><needMorePlane><en>p</en></needMorePlane><needMoreGold><en>g</en></needMoreGold>"
        "<needMoreDiamond><en>d</en></needMoreDiamond><buySuccess><en>b</en></buySuccess>"
        "<English><en>E</en></English><Chinese><en>C</en></Chinese></s>",
        "props"));
    Languages::SetLanguage("en");
    // The properties are static functions, so plain function pointers can hold them and one loop
    // checks all six.
    const std::vector<std::pair<std::string (*)(), const char*>> cases{
        {&GameStrings::NeedMorePlane, "p"},   {&GameStrings::NeedMoreGold, "g"},
        {&GameStrings::NeedMoreDiamond, "d"}, {&GameStrings::BuySuccess, "b"},
        {&GameStrings::English, "E"},         {&GameStrings::Chinese, "C"}};
    for (const auto& [property, text] : cases)
        EXPECT_EQ(property(), text);
}

TEST_F(GameStringsTest, GetAnswersTheCurrentLanguageOrNothing) {
    // The key "a" occurs twice, so one document covers both replacement and look-up. The root's
    // name plays no part: other tests load the same structure under <s>.
    ASSERT_FALSE(
        GameStrings::LoadFromText("<root><a><cn>甲</cn><en>first</en></a><onlyCn><cn>只有中文</cn></onlyCn>"
                                  "<a><cn>乙</cn><en>second</en></a></root>",
                                  "test"));
    Languages::SetLanguage("cn");
    EXPECT_EQ(GameStrings::Get("a"), "乙") << "a later key replaces an earlier one";
    EXPECT_EQ(GameStrings::Get("onlyCn"), "只有中文");
    Languages::SetLanguage("en");
    EXPECT_EQ(GameStrings::Get("a"), "second");
    // There is no fallback to the other language, although a cn text exists for this key.
    EXPECT_EQ(GameStrings::Get("onlyCn"), "") << "no en child";
    EXPECT_EQ(GameStrings::Get("missing"), "");
    EXPECT_EQ(GameStrings::Get("A"), "") << "keys are case-sensitive";
}

TEST_F(GameStringsTest, ADocumentWithoutARootLoadsNothing) {
    // Nothing at all, white space, a declaration alone and a comment alone: none of them has an
    // element that could act as root.
    for (const char* text : {"", "   \n", "<?xml version=\"1.0\"?>", "<!-- nothing here -->"}) {
        // Fills the table first in each round. Otherwise the emptiness check below would also pass
        // if the load had left the table untouched.
        ASSERT_FALSE(GameStrings::LoadFromText("<s><a><en>x</en></a></s>", "before"));
        // Having no root is a success that yields no keys, so the old strings are cleared. A
        // malformed document, in contrast, returns an error and keeps them.
        EXPECT_FALSE(GameStrings::LoadFromText(text, "empty")) << "'" << text << "'";
        EXPECT_TRUE(GameStrings::strings.empty()) << "'" << text << "'";
    }
}

TEST_F(GameStringsTest, MalformedXmlNamesTheSourceAndThePosition) {
    struct Case {
        const char* text;
        const char* prefix; // "source:line:column: "
    };
    // Lines and columns count from 1. In the first case the second line has two spaces, <a> in
    // columns 3 to 5, <cn> in 6 to 9, x in 10 and "</" in 11 and 12, so column 13 is the name in
    // the mismatched end tag.
    const Case cases[] = {
        // The end tag of <cn> is missing: the error is at the mismatched </a>.
        {"<s>\n  <a><cn>x</a>\n</s>", "bad.xml:2:13: "},
        // The root is never closed: the error is at the end of the last line.
        {"<s>\n<a><en>x</en></a>\n", "bad.xml:2:18: "},
        // An attribute without quotes.
        {"<s>\n\n<a lang=en/>\n</s>", "bad.xml:3:9: "},
    };
    for (const Case& c : cases) {
        const auto error = GameStrings::LoadFromText(c.text, "bad.xml");
        ASSERT_TRUE(error) << c.text;
        // Searching backwards from position 0 can match at the very start and nowhere else, which
        // makes this a test for the prefix.
        EXPECT_EQ(error->rfind(c.prefix, 0), 0u) << *error;
        // The prefix alone would satisfy the check above, so the length shows that some text
        // follows the position.
        EXPECT_GT(error->size(), std::string(c.prefix).size()) << "with the parser's description";
    }
}

TEST_F(GameStringsTest, AFailedLoadKeepsTheStringsLoadedBefore) {
    ASSERT_FALSE(GameStrings::LoadFromText("<s><a><en>kept</en></a></s>", "good"));
    // The root is left open, so parsing fails even though <b> is complete. The table must not be
    // touched before the whole document has parsed; otherwise "a" would be lost or "b" would
    // appear.
    ASSERT_TRUE(GameStrings::LoadFromText("<s><b><en>lost</en></b>", "bad"));
    Languages::SetLanguage("en");
    EXPECT_EQ(GameStrings::Get("a"), "kept");
    EXPECT_EQ(GameStrings::Get("b"), "");
}

TEST_F(GameStringsTest, AMissingResourceIsAnError) {
    // This fixture's asset folder is empty and the test writes no file into it, so the resource
    // cannot be found.
    const auto error = GameStrings::Load();
    ASSERT_TRUE(error);
    // The message has to name the resource, as there is no line or column to point at.
    EXPECT_NE(error->find("TankorbStrings"), std::string::npos) << *error;
}

TEST_F(GameStringsTest, AMalformedResourceNamesItsFile) {
    const std::string file = writeFile("TankorbStrings.xml", "<s>\n<a><en>x</en>\n</s>\n").string();
    const auto error = GameStrings::Load();
    ASSERT_TRUE(error);
    // Here the source part of the message is the full path of the file, where LoadFromText uses
    // the name its caller passes.
    EXPECT_EQ(error->rfind(file + ":3:3: ", 0), 0u) << *error;
}

TEST_F(GameStringsTest, LoadReadsTheResourceOfTheEngine) {
    // The file has to exist before Load is called, since that call is what reads it.
    writeFile("TankorbStrings.xml", "<s><noAdVideo><cn>无</cn><en>none</en></noAdVideo></s>");
    ASSERT_FALSE(GameStrings::Load());
    Languages::SetLanguage("en");
    EXPECT_EQ(GameStrings::Get("noAdVideo"), "none");
}

} // namespace
} // namespace Tankorb
