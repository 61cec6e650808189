// The intro of a level's last chapter: not modal and without the window animations, it plays
// its transition "show", then its picture moves onto the fifth marker (which becomes the chapter
// being played) and the window closes; when the HUD and its marker went meanwhile, it logs the
// early exit and closes.
#include "game/battle_ui/BattleLastChapterWin.h"

#include "BattleResultFixture.h"
#include "game/battle_ui/BattleUI_ChapterState.h"
#include "uikit/UiTransition.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

class BattleLastChapterWinTest : public testsupport::BattleResultFixture {
protected:
    void SetUp() override {
        BattleResultFixture::SetUp();
        battle();
        markerObject = std::make_shared<uikit::UiComponent>();
        markerObject->setSize(60.0f, 60.0f);
        markerObject->setPosition(600.0f, 80.0f);
        LayerManager::getInst().getLayer(LayerManager::Sprite)->addChild(markerObject);
        marker = std::make_unique<BattleUI_ChapterState>(markerObject.get(), true);
    }
    void TearDown() override {
        marker.reset();
        markerObject.reset();
        BattleResultFixture::TearDown();
    }
    // The length of the window's transition "show".
    [[nodiscard]] static float showSeconds(const BattleLastChapterWin& w) {
        const uikit::UiTransition* t = w.win ? w.win->getTransition("show") : nullptr;
        return t ? t->totalDuration() : 0.0f;
    }
    std::shared_ptr<uikit::UiComponent> markerObject;
    std::unique_ptr<BattleUI_ChapterState> marker;
};

TEST_F(BattleLastChapterWinTest, ThePictureMovesOntoTheMarkerAfterTheShowAndTheWindowCloses) {
    auto* w = new BattleLastChapterWin(marker.get());
    ASSERT_NE(w->win, nullptr);
    EXPECT_FALSE(w->mask && w->mask->visible()) << "not modal";
    const float show = showSeconds(*w);
    ASSERT_GT(show, 0.5f);
    uikit::UiObject* pic = w->GetChild("pic");
    ASSERT_NE(pic, nullptr);
    runSeconds(show * 0.5);
    EXPECT_TRUE(pic->visible());
    EXPECT_TRUE(BaseWindow::IsAlive(w) && !w->hasDispose);
    EXPECT_NE(marker->state(), BattleUI_ChapterState::State::Doing);

    runSeconds(show * 0.5 + 0.7); // the rest of the show, then the flight onto the marker
    EXPECT_EQ(marker->state(), BattleUI_ChapterState::State::Doing);
    EXPECT_TRUE(!BaseWindow::IsAlive(w) || w->hasDispose);
    runFrames(1);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(BattleLastChapterWinTest, AMarkerGoneWithTheSceneEndsTheIntroWithItsLogLine) {
    auto* w = new BattleLastChapterWin(marker.get());
    const float show = showSeconds(*w);
    clearLog();
    runSeconds(0.2);
    marker->Dispose(); // the HUD is disposed: its markers and their objects go
    markerObject->removeFromParent();
    markerObject.reset();
    runSeconds(show);
    EXPECT_TRUE(logged("提前退出场景。"));
    EXPECT_TRUE(!BaseWindow::IsAlive(w) || w->hasDispose);
}

TEST_F(BattleLastChapterWinTest, TheIntroDoesNotTakeTheTouchesOfTheBattle) {
    auto* w = new BattleLastChapterWin(marker.get());
    runSeconds(0.3);
    for (const char* child : {"pic", "title", "banner"}) {
        uikit::UiObject* o = w->GetChild(child);
        ASSERT_NE(o, nullptr) << child;
        uikit::UiRoot& root = uikit::UiRoot::inst();
        const uikit::UiObject* hit = root.hitTest(root.uiToScreen(o->localToGlobal(o->size() * 0.5f)));
        EXPECT_TRUE(hit == nullptr || !hit->isDescendantOf(w->mainView)) << child;
    }
}

} // namespace
} // namespace Tankorb
