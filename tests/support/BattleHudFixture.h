// A battle with its HUD for the HUD's tests: the headless battle of BattleFixture (the real
// controller, physics and templates, the game started as the program starts it, the UI running
// every frame) and the HUD opened the way a scene load opens it. Touches go through the engine's
// input and the UI toolkit's hit test, as a player's do.
#pragma once

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleUI.h"
#include "game/core/TankorbUI.h"
#include "game/events/EventManager.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/LayerManager.h"
#include "support/BattleFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiPackageItem.h"
#include "uikit/UiRoot.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

using Tankorb::BattleCtrl;
using Tankorb::BattleUI;

class BattleHudFixture : public testsupport::BattleFixture {
protected:
    // Starts the fixture's battle scene in `mode`, then showHud(run).
    BattleUI& openHud(int mode = BattleCtrl::MODE_NORMAL, const BattleCtrl::RunSettings& run = {}) {
        startBattle(mode);
        return showHud(run);
    }
    // Applies `run` to the live controller and opens the HUD through the start-up unit's factory
    // (as TankorbUI::ShowBattleUI does), then runs a frame.
    BattleUI& showHud(const BattleCtrl::RunSettings& run = {}) {
        ctrl().ApplyRunSettings(run);
        subscribeHudEvents();
        EXPECT_TRUE(static_cast<bool>(Tankorb::TankorbUI::createBattleScreen));
        Tankorb::TankorbUI::createBattleScreen(1);
        runFrames(1);
        EXPECT_NE(BattleUI::inst(), nullptr);
        return *BattleUI::inst();
    }
    [[nodiscard]] static BattleUI& hud() { return *BattleUI::inst(); }
    // A child of the HUD's component by path ("btnSkill/energy").
    [[nodiscard]] static uikit::UiObject* hudChild(std::string_view path) {
        return Tankorb::BaseComponent::GetChild(BattleUI::inst()->mainView, path);
    }
    [[nodiscard]] static uikit::UiController* controllerOf(std::string_view path, std::string_view name) {
        uikit::UiObject* o = path.empty() ? BattleUI::inst()->mainView : hudChild(path);
        auto* c = o ? o->as<uikit::UiComponent>() : nullptr;
        return c ? c->getController(name) : nullptr;
    }
    // The screen pixel (origin bottom left) of the centre of a HUD child.
    [[nodiscard]] static glm::vec2 screenCentreOf(const uikit::UiObject& o) {
        return uikit::UiRoot::inst().uiToScreen(o.localToGlobal(o.size() * 0.5f));
    }
    // A press at a screen pixel, held for a frame, then released.
    void touch(glm::vec2 screen) {
        engine().input().injectPointerDown(screen.x, screen.y);
        runFrames(1);
        engine().input().injectPointerUp(screen.x, screen.y);
        runFrames(1);
    }
    void tapChild(std::string_view path) {
        uikit::UiObject* o = hudChild(path);
        ASSERT_NE(o, nullptr) << path;
        touch(screenCentreOf(*o));
    }

    // The package components of the windows open now on the window layers, bottom to top
    // ("BattleResultGuliWinUI", ...).
    [[nodiscard]] static std::vector<std::string> shownWindows() {
        std::vector<std::string> names;
        for (const char* layer :
             {Tankorb::LayerManager::Window, Tankorb::LayerManager::Top, Tankorb::LayerManager::TopTop})
            for (const auto& child : Tankorb::LayerManager::getInst().getLayer(layer)->children())
                if (!child->isDisposed())
                    names.push_back(child->packageItem() ? child->packageItem()->name : child->name());
        return names;
    }
    [[nodiscard]] static bool windowShown(std::string_view name) {
        for (const std::string& n : shownWindows())
            if (n == name)
                return true;
        return false;
    }
    // A child of the open window made from `component` ("NewTankWinUI", "win/btnOK"), or null.
    [[nodiscard]] static uikit::UiObject* windowChild(std::string_view component, std::string_view path) {
        for (const char* layer :
             {Tankorb::LayerManager::Window, Tankorb::LayerManager::Top, Tankorb::LayerManager::TopTop})
            for (const auto& child : Tankorb::LayerManager::getInst().getLayer(layer)->children())
                if (!child->isDisposed() && child->packageItem() && child->packageItem()->name == component)
                    return Tankorb::BaseComponent::GetChild(child.get(), path);
        return nullptr;
    }

    // The tutorial and window events the HUD sends, in order (beside the battle events of
    // BattleFixture::events).
    std::vector<std::string> hudEvents;
    [[nodiscard]] int hudEventCount(std::string_view name) const {
        int n = 0;
        for (const std::string& e : hudEvents)
            n += e == name ? 1 : 0;
        return n;
    }

    void TearDown() override {
        for (const char* name : kHudEvents)
            Tankorb::EventManager::GetInstance().RemoveEventListener(name, listener(name));
        BattleFixture::TearDown();
    }

private:
    static constexpr const char* kHudEvents[] = {"GUIDE_NEXT", "GUIDE_DONE", "GUIDE_SHOW", "WINDOW_OPENED",
                                                 "PLAYER_UNLOCK_TANK"};
    Tankorb::EventListener listener(const char* name) {
        return Tankorb::EventListener::Bind(this, std::string("hud:") + name,
                                            [this, name](const std::any&) { hudEvents.emplace_back(name); });
    }
    void subscribeHudEvents() {
        for (const char* name : kHudEvents)
            Tankorb::EventManager::GetInstance().AddEventListener(name, listener(name));
    }
};

} // namespace testsupport
