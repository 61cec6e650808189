// The two offers before a normal battle, FreeAmmoWin (a shell kind) and FreeLvChengWin (a
// fortress), which behave alike: the picture and text of the item, closing at once (running the
// callback, so the battle starts) when no video is ready, a watched video lending the item for
// the next battle, and the close button; every close runs the callback exactly once, first, and
// without the closing animation.
#include "game/menus/FreeAmmoWin.h"
#include "game/menus/FreeLvChengWin.h"

#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerPaoDan.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/RecordingJavaBridge.h"
#include "support/RewardUiFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Tankorb {
namespace {

// What differs between the two windows.
struct FreeTrialKind {
    const char* name;
    std::function<BaseWindow*(int id, BaseWindow::Callback callback)> open;
    const char* picture; // the child that shows the item
    std::function<std::string(int id)> pictureUrl;
    // The item lent for the next battle (-1 for none).
    std::function<int()> lent;
};

const FreeTrialKind kAmmo{"ammo",
                          [](int id, BaseWindow::Callback cb) { return new FreeAmmoWin(id, std::move(cb)); },
                          "icon", [](int id) { return "ui://Tankorb/" + DataConfig::GetPaoDan(id)->icon; },
                          [] { return PlayerPaoDan::inst().usingPaoDanId_AD(); }};
const FreeTrialKind kLvCheng{
    "lvCheng", [](int id, BaseWindow::Callback cb) { return new FreeLvChengWin(id, std::move(cb)); }, "show",
    [](int id) { return "ui://Tankorb/" + DataConfig::GetLvCheng(id)->icon; },
    [] { return PlayerLvCheng::inst().usingId_AD(); }};

class FreeTrialWinsTest : public testsupport::RewardUiFixture,
                          public testing::WithParamInterface<FreeTrialKind> {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        GameCtrl::isAdEnabled = false; // every video ready, watched at once
    }
    BaseWindow* open(int id) {
        win = GetParam().open(id, [this] {
            ++callbacks;
            closedWhenCalled = !BaseWindow::IsAlive(win) || win->hasDispose;
        });
        play(0.5f);
        return win;
    }

    BaseWindow* win = nullptr;
    int callbacks = 0;
    bool closedWhenCalled = true;
};

TEST_P(FreeTrialWinsTest, ShowsTheItemAndAWatchedVideoLendsItThenClosesRunningTheCallbackFirst) {
    PlayerLvCheng::inst().set_isRandom(true);
    open(3);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_INFORM), 1);
    EXPECT_EQ(win->GetChild(GetParam().picture)->icon(), GetParam().pictureUrl(3));
    EXPECT_TRUE(win->GetChild("btnPlay")->shown());
    EXPECT_EQ(callbacks, 0);
    tapOn(*win->GetChild("btnPlay"));
    EXPECT_EQ(GetParam().lent(), 3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(closedWhenCalled) << "the callback runs before the close";
    EXPECT_TRUE(win->hasDispose) << "closed at once, without the animation";
    play(0.3f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(callbacks, 1);
    if (GetParam().name == std::string("lvCheng")) {
        EXPECT_FALSE(PlayerLvCheng::inst().isRandom()) << "a tried fortress is not left to chance";
    }
}

TEST_P(FreeTrialWinsTest, TheCloseButtonRunsTheCallbackOnceAndLendsNothing) {
    open(2);
    tapOn(*win->GetChild("btnClose"));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(closedWhenCalled);
    EXPECT_TRUE(win->hasDispose);
    play(0.3f);
    EXPECT_EQ(GetParam().lent(), -1);
    EXPECT_EQ(layerCount(LayerManager::Window), 0);
    EXPECT_EQ(callbacks, 1);
}

TEST_P(FreeTrialWinsTest, WithoutAReadyVideoItClosesAtOnceSoTheBattleStillStarts) {
    auto& vm = testsupport::RecordingJavaBridge::Install();
    vm.boolAnswers["isAdReady"] = false;
    GameCtrl::isAdEnabled = true;
    win = GetParam().open(2, [this] { ++callbacks; });
    EXPECT_EQ(callbacks, 1) << "before the constructor returns";
    play(0.3f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(layerCount(LayerManager::Window), 0);
    EXPECT_EQ(GetParam().lent(), -1);
    EXPECT_EQ(callbacks, 1);
}

TEST_P(FreeTrialWinsTest, AnIdOutsideTheTableLendsNothingButStillCloses) {
    open(99);
    tapOn(*win->GetChild("btnPlay"));
    EXPECT_EQ(GetParam().lent(), -1);
    EXPECT_EQ(callbacks, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, FreeTrialWinsTest, testing::Values(kAmmo, kLvCheng),
                         [](const testing::TestParamInfo<FreeTrialKind>& info) { return info.param.name; });

// The offer's text in each language.
class FreeTrialTextsTest : public testsupport::RewardUiFixture {};

TEST_F(FreeTrialTextsTest, TheShellOfferDescribesTheKindInChineseAndNamesItInEnglish) {
    const DOPaoDan* row = DataConfig::GetPaoDan(4);
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        useLanguage(lang);
        row = DataConfig::GetPaoDan(4);
        auto* w = new FreeAmmoWin(4, {});
        play(0.3f);
        EXPECT_EQ(w->GetChild("desc")->text(), lang == std::string("cn") ? row->desc() : row->name());
        w->CloseImmediate();
        play(0.1f);
    }
}

TEST_F(FreeTrialTextsTest, TheFortressOfferKeepsItsOwnTextInChineseAndNamesTheFortressInEnglish) {
    useLanguage("cn");
    auto* cn = new FreeLvChengWin(2, {});
    play(0.3f);
    EXPECT_EQ(cn->GetChild("desc")->text(), "看视频，下一局在这座堡垒作战");
    cn->CloseImmediate();
    useLanguage("en");
    auto* en = new FreeLvChengWin(2, {});
    play(0.3f);
    EXPECT_EQ(en->GetChild("desc")->text(), DataConfig::GetLvCheng(2)->name());
    EXPECT_EQ(DataConfig::GetLvCheng(2)->name(), "Desert Outpost");
    en->CloseImmediate();
}

} // namespace
} // namespace Tankorb
