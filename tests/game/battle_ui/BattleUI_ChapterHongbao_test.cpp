// The endless cash hint: the chapters still to clear before a red packet, its edition's
// withdrawal button, and no hint at all while the cash layer is off.
#include "game/battle_ui/BattleUI_ChapterHongbao.h"

#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerModeEndless.h"
#include "game/ui/BaseSprite.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackage.h"

#include <fmt/format.h>
#include <string>

namespace Tankorb {
namespace {

// Checks the wording of the hint as a static function of three arguments, then the hint bound to a
// component built from the UI package. The cash switch, the edition and the chapter score are
// shared state, set before BattleUI_ChapterHongbao is constructed, since canGetCash and the
// visible parts are already settled after the constructor.
class BattleUIChapterHongbaoTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        ASSERT_FALSE(DataConfig::LoadConfigs());
        ASSERT_TRUE(BaseSprite::LoadPackage("Tankorb"));
        useLanguage("en");
    }
    // EXPECT rather than ASSERT, as gtest's fatal macros need a function returning void. The
    // caller keeps the returned pointer for as long as the hint lives, because the hint is handed
    // only the raw one.
    uikit::UiObjectPtr buildHint() {
        uikit::UiObjectPtr built = uikit::UiPackage::createObject("Tankorb", "BattleUI_ChapterHongbao");
        EXPECT_NE(built, nullptr);
        root().addChild(built);
        return built;
    }
};

TEST_F(BattleUIChapterHongbaoTest, TheTipCountsTheChaptersStillToClear) {
    // All six rows fit needed = max(3, best + 1) - index. A best of 7 at index 3 gives 8 - 3 = 5;
    // a best of 0 at index 0 gives 3 - 0 = 3; a best of 2 at index 3 gives 0, which has a text of
    // its own without a number.
    struct Case {
        int index;
        bool isNew;
        int best;
        int needed; // 0: every chapter pays now
    };
    for (const Case& c : {Case{0, false, 0, 3}, Case{2, false, 0, 1}, Case{1, false, 10, 10},
                          Case{2, true, 1, 1}, Case{3, true, 2, 0}, Case{3, false, 7, 5}}) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.index, c.isNew, c.best));
        const std::string expected =
            c.needed == 0 ? GameStrings::Get("fmtTipNoChapterNeeded")
                          : fmt::format(fmt::runtime(GameStrings::Get("fmtTipChapterNeeded")), c.needed);
        EXPECT_EQ(BattleUI_ChapterHongbao::TipText(c.index, c.isNew, c.best), expected);
    }
    // A literal, since the rows above take their expected text from the same string table and
    // would miss a wrong entry there.
    EXPECT_EQ(BattleUI_ChapterHongbao::TipText(0, false, 0), "3 more chapters to a red packet");
}

TEST_F(BattleUIChapterHongbaoTest, WithTheCashLayerOffThereIsNoHint) {
    PlayerCashPoint::isEnabled = false;
    uikit::UiObjectPtr built = buildHint();
    BattleUI_ChapterHongbao hint(built.get());
    EXPECT_FALSE(hint.canGetCash);
    EXPECT_FALSE(built->visible());
    hint.refresh(1, false);
    EXPECT_EQ(built->as<uikit::UiComponent>()->getChild("tip")->text(), "");
}

TEST_F(BattleUIChapterHongbaoTest, WithTheCashLayerOnTheHintShowsWhileARewardRemains) {
    PlayerCashPoint::isEnabled = true;
    for (const bool overseas : {false, true}) {
        SCOPED_TRACE(overseas);
        GameCtrl::isOverSeaVersion = overseas;
        PlayerModeEndless::inst().set_chapterScore(4);
        uikit::UiObjectPtr built = buildHint();
        BattleUI_ChapterHongbao hint(built.get());
        const bool remains = PlayerCashPoint::inst().cashOfEndlessMode.haveNext();
        ASSERT_TRUE(remains) << "a fresh player can still win endless red packets";
        EXPECT_TRUE(hint.canGetCash);
        EXPECT_TRUE(built->visible());
        auto* c = built->as<uikit::UiComponent>();
        EXPECT_EQ(c->getChild("btnTixianHw")->visible(), overseas);
        EXPECT_EQ(c->getChild("btnTixian")->visible(), !overseas);
        hint.refresh(2, false);
        EXPECT_EQ(c->getChild("tip")->text(), BattleUI_ChapterHongbao::TipText(2, false, 4));
        // The score of 4 set above is the best here, so 5 - 2 leaves 3.
        EXPECT_EQ(c->getChild("tip")->text(), "3 more chapters to a red packet");
    }
}

} // namespace
} // namespace Tankorb
