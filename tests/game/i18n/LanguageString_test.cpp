// LanguageString: the texts of one key element, and the current language's pick.
#include "game/i18n/LanguageString.h"

#include "engine/core/StaticState.h"
#include "game/i18n/Languages.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace Tankorb {
namespace {

class LanguageStringTest : public ::testing::Test {
protected:
    void SetUp() override { engine::StaticState::resetAll(); }
    void TearDown() override { engine::StaticState::resetAll(); }

    // Fills the member document and builds the string from its root. The root is the key element
    // itself, so its children are the languages.
    LanguageString parse(const char* xml) {
        const pugi::xml_parse_result result = doc.load_string(xml);
        EXPECT_TRUE(result) << result.description();
        return LanguageString(doc.document_element());
    }

    // A pugixml node is just a handle into its document, so the document is a member and outlives
    // the call to parse.
    pugi::xml_document doc;
};

TEST_F(LanguageStringTest, EachChildElementIsOneLanguage) {
    LanguageString s =
        parse("<needMoreGold><cn>金币不足</cn><!-- note --><en>Not enough gold</en>stray</needMoreGold>");
    // The comment and the stray text are children of the element too, but they are not elements
    // and add no language.
    ASSERT_EQ(s.lans.size(), 2u);
    EXPECT_EQ(s.Get("cn"), "金币不足");
    EXPECT_EQ(s.Get("en"), "Not enough gold");
    EXPECT_EQ(s.Get("fr"), "");
}

TEST_F(LanguageStringTest, TheTextIsTheWholeInnerText) {
    // Entities are decoded, nested tags lose their markup but keep their text, and outer spaces
    // stay. In "]]]>" the last two brackets close the CDATA section, so the first still belongs to
    // "[/img]".
    LanguageString s = parse("<k><en>  a &lt;b&gt; <i>in</i><![CDATA[ [img]{0}[/img]]]>{1} </en><cn/></k>");
    EXPECT_EQ(s.Get("en"), "  a <b> in [img]{0}[/img]{1} ");
    EXPECT_EQ(s.Get("cn"), "");
    // Get returns an empty string for an absent language too, so the map itself has to be asked.
    EXPECT_EQ(s.lans.count("cn"), 1u) << "an empty language is still present";
}

TEST_F(LanguageStringTest, ALaterLanguageElementReplacesAnEarlierOne) {
    LanguageString s = parse("<k><en>old</en><en>new</en></k>");
    EXPECT_EQ(s.Get("en"), "new");
}

TEST_F(LanguageStringTest, LanguageStringFollowsTheCurrentLanguage) {
    LanguageString s = parse("<k><cn>中文</cn></k>");
    Languages::SetLanguage("cn");
    EXPECT_EQ(s.languageString(), "中文");
    // The same object is asked again after the switch: the language is looked up at each call and
    // not fixed when the string is built.
    Languages::SetLanguage("en");
    EXPECT_EQ(s.languageString(), "") << "no en child";
}

} // namespace
} // namespace Tankorb
