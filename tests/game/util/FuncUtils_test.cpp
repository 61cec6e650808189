// Gating by user level: below the level a floating tip names it and only onNo runs; at or above
// it only onYes runs.
#include "game/util/FuncUtils.h"

#include "game/player/PlayerData.h"
#include "game/ui/LayerManager.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiComponent.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

class FuncUtilsTest : public testsupport::ServiceUiFixture {
protected:
    // The text of the floating tip on screen, or "" when none shows.
    [[nodiscard]] std::string tipText() const {
        uikit::UiComponent* top = LayerManager::getInst().getLayer(LayerManager::TopTop);
        if (top->numChildren() != 1)
            return {};
        auto* tip = top->getChildAt(0)->as<uikit::UiComponent>()->getChildByPath("win/tip");
        return tip ? tip->text() : std::string();
    }
};

struct LevelCase {
    int level, need;
    bool open;
};

TEST_F(FuncUtilsTest, BelowTheLevelATipAndOnNoElseOnYes) {
    useLanguage("en");
    const LevelCase cases[] = {{4, 5, false}, {1, 5, false}, {5, 5, true}, {9, 5, true}, {1, 0, true}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " need " << c.need);
        PlayerData::me().set_level(c.level);
        int yes = 0, no = 0;
        FuncUtils::CheckIsOpenByUserLevel(
            c.need, [&] { ++yes; }, [&] { ++no; });
        EXPECT_EQ(yes, c.open ? 1 : 0);
        EXPECT_EQ(no, c.open ? 0 : 1);
        EXPECT_EQ(tipText(), c.open ? "" : "Opens at user level " + std::to_string(c.need));
        runUi(5.0f); // the tip goes
    }
}

TEST_F(FuncUtilsTest, MissingCallbacksAreSkipped) {
    PlayerData::me().set_level(2);
    FuncUtils::CheckIsOpenByUserLevel(5);
    EXPECT_NE(tipText(), "");
    FuncUtils::CheckIsOpenByUserLevel(1, nullptr, nullptr);
}

} // namespace
} // namespace Tankorb
