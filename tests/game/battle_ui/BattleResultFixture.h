// A battle with the game's whole UI set up, for the tests of the result windows: GameCtrl
// started as the program starts it (the layers, "WINDOW_OPENED", the frame driver, the service
// windows, the desktop SDK's ad views), a fixture battle scene with its HUD and one chapter
// loaded, and
// helpers to tap the windows' children as the player does, read the ads the SDK was asked for
// and tell whether the game went back to the main scene.
#pragma once

#include "support/BattleFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/BattleUI_ChapterInfo.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/events/EventListener.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/sdk/DesktopSdk.h"
#include "game/service/LoadingWin.h"
#include "game/startup/GameStartup.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"

#include <algorithm>
#include <any>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace testsupport {

class BattleResultFixture : public BattleFixture {
protected:
    static constexpr int kChapter = 901;
    static constexpr int kShells = 6;

    void SetUp() override {
        BattleFixture::SetUp();
        Tankorb::GameStartup::Install();
        Tankorb::GameCtrl::isAdEnabled = true;
        ads({});
    }
    void TearDown() override {
        Tankorb::EventManager::GetInstance().RemoveEventListener(Tankorb::GameEvents::WINDOW_OPENED,
                                                                 openedListener);
        Tankorb::BattleUI_ChapterInfo::forceChapterId = 0;
        BattleFixture::TearDown();
    }

    // The battle scene and its HUD with the test chapter (kShells shells, a wooden block on a deck,
    // out of the line of fire, so that nothing clears it by itself) loaded as sub-level 1.
    // Without `withHud`, the test loads the chapter itself.
    Tankorb::BattleCtrl& battle(int mode = Tankorb::BattleCtrl::MODE_NORMAL, bool withHud = true) {
        addChapter(
            kChapter, kShells, 1,
            chapterTemplate({platformNode("deck", {1.4f, 0.1f, 0.4f}, {0, 0.05f, 0}),
                             goalNode("wood", "kwib_goal_wood", {0.12f, 0.12f, 0.12f}, {0.5f, 0.16f, 0})}));
        Tankorb::BattleCtrl& ctrl = startBattle(mode);
        Tankorb::EventManager::GetInstance().AddEventListener(Tankorb::GameEvents::WINDOW_OPENED,
                                                              openedListener);
        if (!withHud) {
            loadChapter(kChapter);
            return ctrl;
        }
        // The HUD as a scene load opens it; its sequencer loads the test chapter.
        Tankorb::BattleUI_ChapterInfo::forceChapterId = kChapter;
        Tankorb::TankorbUI::createBattleScreen(1);
        EXPECT_NE(Tankorb::BattleUI::inst(), nullptr);
        EXPECT_TRUE(runUntil([&] { return chapterObject() != nullptr && ctrl.chapterId() == kChapter; }, 3.0))
            << "the HUD loads the chapter";
        return ctrl;
    }

    // The desktop SDK with these placements ready; videos end after `videoDelay` seconds.
    void ads(std::vector<std::string> ready, bool watched = true, double videoDelay = 1.0,
             bool openInLevel = true) {
        Qs::DesktopSdk::Config config;
        config.adsReady = std::move(ready);
        config.videoWatched = watched;
        config.videoDelay = videoDelay;
        config.adOpenInLevel = openInLevel;
        Qs::DesktopSdk::Configure(config);
    }

    // The ad operations logged since the last clearLog(), as "OpenAd level_win" and so on.
    [[nodiscard]] std::vector<std::string> adCalls(std::string_view only = {}) const {
        static constexpr std::string_view prefix = "ADUtils: ";
        std::vector<std::string> out;
        for (const std::string& line : logLines()) {
            if (line.rfind(prefix, 0) != 0 || line.find("->adName is ") == std::string::npos)
                continue;
            const std::string op = line.substr(prefix.size(), line.find("->") - prefix.size());
            const std::string name = line.substr(line.find("->adName is ") + 12);
            if (op == "IsAdReady" || op == "IsAdBeOpenInLevel" || (!only.empty() && op != only))
                continue;
            out.push_back(op + " " + name);
        }
        return out;
    }

    // How often a short sound was played since the last clearSounds().
    [[nodiscard]] int played(std::string_view sound) {
        const auto& shots = engine().audio().oneShots();
        return static_cast<int>(
            std::count_if(shots.begin(), shots.end(), [&](const auto& s) { return s.clip == sound; }));
    }
    void clearSounds() { engine().audio().clearOneShots(); }

    // A tap at the centre of `o` as the player sees it: through the root's hit test, which must
    // find `o` (or a child of it) there.
    void tapOn(const uikit::UiObject& o) {
        uikit::UiRoot& root = uikit::UiRoot::inst();
        const glm::vec2 at = root.uiToScreen(o.localToGlobal(o.size() * 0.5f));
        const uikit::UiObject* hit = root.hitTest(at);
        EXPECT_TRUE(hit && hit->isDescendantOf(&o)) << "the tap on \"" << o.name() << "\" lands on \""
                                                    << (hit ? hit->name() : std::string("nothing")) << "\"";
        root.pointerDown(at);
        root.pointerUp(at);
    }
    void tapChild(const Tankorb::BaseWindow& w, std::string_view path) {
        uikit::UiObject* o = w.GetChild(path);
        ASSERT_NE(o, nullptr) << path;
        tapOn(*o);
    }

    [[nodiscard]] static int page(const Tankorb::BaseWindow& w, std::string_view controller) {
        const uikit::UiController* c = w.comp ? w.comp->getController(controller) : nullptr;
        return c ? c->selectedIndex() : -1;
    }
    [[nodiscard]] static std::string textOf(const Tankorb::BaseWindow& w, std::string_view path) {
        const uikit::UiObject* o = w.GetChild(path);
        return o ? o->text() : std::string("<missing " + std::string(path) + ">");
    }
    [[nodiscard]] static bool shown(const Tankorb::BaseWindow& w, std::string_view path) {
        const uikit::UiObject* o = w.GetChild(path);
        if (!o)
            return false;
        for (const uikit::UiObject* p = o; p; p = p->parent())
            if (!p->shown())
                return false;
        return true;
    }

    // The main scene is up with its screen (the way back ended).
    [[nodiscard]] bool atMainScene() const { return Tankorb::GameStartup::mainUI() != nullptr; }
    bool runUntilMainScene(double seconds = 5.0) {
        return runUntil([this] { return atMainScene(); }, seconds);
    }

    // The windows opened since the battle started, in order (some may be gone).
    std::vector<Tankorb::BaseWindow*> opened;
    std::vector<const std::type_info*> openedTypes;
    template <typename W>
    [[nodiscard]] W* lastOpened() const {
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            if (Tankorb::BaseWindow::IsAlive(*it))
                if (auto* w = dynamic_cast<W*>(*it))
                    return w;
        return nullptr;
    }
    // How many windows of exactly the class W opened (gone or not).
    template <typename W>
    [[nodiscard]] int openedCount() const {
        return static_cast<int>(std::count_if(openedTypes.begin(), openedTypes.end(),
                                              [](const std::type_info* t) { return *t == typeid(W); }));
    }
    // The loads of the main scene asked for: each shows one loading window.
    [[nodiscard]] int mainSceneLoads() const { return openedCount<Tankorb::LoadingWin>(); }

private:
    Tankorb::EventListener openedListener =
        Tankorb::EventListener::Bind(this, "opened", [this](const std::any& sender) {
            if (const auto* w = std::any_cast<Tankorb::BaseWindow*>(&sender)) {
                opened.push_back(*w);
                openedTypes.push_back(&typeid(**w));
            }
        });
};

} // namespace testsupport
